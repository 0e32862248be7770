/*
 * Checks descriptor ownership and complete writes on real pipes. The ownership tests pass one
 * descriptor between owners and ask the kernel whether it is still open. The write tests send
 * bytes through a pipe to a reading thread, then provoke failures with a pipe nobody reads and an
 * invalid descriptor.
 */
#include "common/unique_fd.h"
#include "common/write_all.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace orvane::common {
namespace {

// Reading the descriptor's flags changes nothing and fails when the number is not open.
bool is_open(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

// Each end has its own owner, so a test can close one and keep the other.
struct Pipe {
    Pipe() {
        int ends[2];
        EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        read_end.reset(ends[0]);
        write_end.reset(ends[1]);
    }
    UniqueFd read_end;
    UniqueFd write_end;
};

std::string read_to_end(int fd) {
    std::string bytes;
    char buffer[4096];
    // The loop ends at 0, which comes once every write end is closed, or at an error.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

TEST(UniqueFd, OwnsOneDescriptorAtATime) {
    Pipe pipe;
    const int fd = pipe.write_end.get();
    {
        UniqueFd moved(std::move(pipe.write_end));
        EXPECT_FALSE(pipe.write_end.valid());
        EXPECT_EQ(moved.get(), fd);
        EXPECT_TRUE(is_open(fd));
    }
    EXPECT_FALSE(is_open(fd)) << "the last owner closed it";

    const int kept = pipe.read_end.release();
    EXPECT_FALSE(pipe.read_end.valid());
    EXPECT_TRUE(is_open(kept)) << "a released descriptor stays open";
    UniqueFd again(kept);
    UniqueFd other;
    other = std::move(again);
    EXPECT_FALSE(other.close());
    EXPECT_FALSE(is_open(kept));
    EXPECT_FALSE(other.close()) << "closing nothing is no failure";
}

TEST(UniqueFd, CloseReportsTheSystemsError) {
    // 1 << 20 is 1048576, far above the numbers a small test is given.
    UniqueFd never_opened(1 << 20);
    EXPECT_EQ(never_opened.close(), std::errc::bad_file_descriptor);
    EXPECT_FALSE(never_opened.valid());
}

struct WriteCase {
    const char* name;
    std::size_t size;
};

class WriteAll : public ::testing::TestWithParam<WriteCase> {};

// More than a pipe holds forces short writes while the reader drains it.
TEST_P(WriteAll, DeliversEveryByte) {
    std::string bytes(GetParam().size, '\0');
    // 7 and 256 share no factor, so all 256 byte values occur before the pattern repeats.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    Pipe pipe;
    std::string received;
    // The reader has to run alongside: a write larger than the pipe blocks until someone drains
    // it.
    std::thread reader([&] { received = read_to_end(pipe.read_end.get()); });
    const auto written = write_all(pipe.write_end.get(), bytes);
    // Closing the write end gives the reader its end of file; without it the join would wait
    // forever.
    pipe.write_end.reset();
    reader.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(received, bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WriteAll,
                         ::testing::Values(WriteCase{"Nothing", 0}, WriteCase{"Small", 5},
                                           WriteCase{"ManyPipefuls", 1 << 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteAll, ReportsTheFirstFailure) {
    Pipe pipe;
    pipe.read_end.reset();
    // By default SIGPIPE would end the process before write could return its error.
    std::signal(SIGPIPE, SIG_IGN);
    const auto no_reader = write_all(pipe.write_end.get(), "bytes");
    ASSERT_FALSE(no_reader);
    EXPECT_EQ(no_reader.error(), std::errc::broken_pipe);

    const auto closed = write_all(-1, "bytes");
    ASSERT_FALSE(closed);
    EXPECT_EQ(closed.error(), std::errc::bad_file_descriptor);
}

} // namespace
} // namespace orvane::common
