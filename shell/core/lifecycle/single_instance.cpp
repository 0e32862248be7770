/*
 * Keeps one running instance per folder and name, and passes later launches to it. A lock file
 * decides the role, and a Unix socket beside it carries each launch as one line of JSON, answered
 * with "ok" once it was acted upon. claim_or_hand_over alternates between claiming and offering
 * until one succeeds or time runs out; claim and hand_over offer the same as separate steps. In
 * the primary, start_listening starts a thread that runs serve and answer. That thread, the
 * callbacks given to the launch handler and stop_listening meet in m_answers, under its mutex.
 */
#include "core/lifecycle/single_instance.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace orvane {

namespace {

constexpr auto k_connect_retry = std::chrono::milliseconds(50);
// How long a launch may wait for the running instance to act on it: as long as the launching
// side waits by default.
constexpr auto k_act_timeout = std::chrono::seconds(5);
// Tested before each read, so the text can pass it by less than one buffer.
constexpr std::size_t k_max_message_bytes = 64 * 1024;

std::string errno_text(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

Result<sockaddr_un> socket_address(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The array must also hold the terminating NUL, so a path of exactly its size is refused too.
    if (text.size() >= sizeof address.sun_path)
        return fail("socket path too long: " + text);
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

Result<void> check_private_folder(const std::filesystem::path& folder) {
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link to a folder is refused as not being one.
    if (::lstat(folder.c_str(), &info) != 0)
        return fail(errno_text("cannot inspect " + folder.string()));
    if (!S_ISDIR(info.st_mode))
        return fail(folder.string() + " is not a folder");
    // The mask covers every group and other permission: 0700 passes, while 0750 leaves 050 and is
    // refused.
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return fail(folder.string() + " is not private to this user");
    return {};
}

Result<void> write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error here instead of a SIGPIPE that could end the process.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno_text("cannot send to the running instance"));
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// Reads until the peer's newline, end of stream, the deadline or, when given, a byte on
// `stop_fd`.
std::string read_line(int fd, std::chrono::steady_clock::time_point deadline, int stop_fd = -1) {
    // Returns whatever has arrived, possibly without a newline or with bytes after it, so callers
    // must check how the text ends.
    std::string text;
    char buffer[4096];
    while (text.size() < k_max_message_bytes && text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // poll skips an entry whose descriptor is negative.
        pollfd ready[2] = {{fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
        const int polled = ::poll(ready, 2, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        // A byte on `stop_fd` wins over data that is ready at the same moment.
        if (polled <= 0 || ready[1].revents != 0)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

bool peer_is_same_user(int connection) {
    // The kernel supplies these credentials, so they do not depend on anything the peer sends.
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

} // namespace

// Which launches were acted upon. Shared with the `done` callbacks, which may outlive the
// instance.
struct SingleInstance::Answers {
    // Guards both fields below.
    std::mutex mutex;
    std::condition_variable changed;
    // The highest launch number reported as done; a launch counts as acted upon once this reaches
    // its own number.
    std::uint64_t acted_upon = 0;
    bool stopping = false;
};

LaunchRequest launch_request(const std::vector<std::string>& args) {
    // The first argument is the program itself.
    const bool quit =
        args.size() > 1 && std::find(args.begin() + 1, args.end(), "--quit") != args.end();
    return quit ? LaunchRequest::quit : LaunchRequest::open_panel;
}

Result<std::filesystem::path> single_instance_folder(std::string_view identifier) {
    // An unset, relative or missing runtime folder leads to a per-user folder under the temporary
    // directory instead.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        std::error_code error;
        if (std::filesystem::is_directory(runtime, error))
            return std::filesystem::path(runtime);
    }
    const auto folder = std::filesystem::temp_directory_path() /
                        (std::string(identifier) + "-" + std::to_string(::geteuid()));
    // A folder left by an earlier launch is accepted at this point; the check that follows decides
    // whether it is really a private folder of this user.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(errno_text("cannot create " + folder.string()));
    if (auto checked = check_private_folder(folder); !checked)
        return checked.error();
    return folder;
}

SingleInstance::SingleInstance(InstanceRole role, std::filesystem::path socket_path,
                               common::UniqueFd lock, common::UniqueFd listener)
    : m_role(role), m_socket_path(std::move(socket_path)), m_lock(std::move(lock)),
      m_listener(std::move(listener)) {}

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const std::filesystem::path& folder,
                                                              std::string_view name) {
    const auto lock_path = folder / (std::string(name) + ".lock");
    const auto socket_path = folder / (std::string(name) + ".sock");
    // Checked before anything is opened, so a path that is too long fails without leaving a lock
    // file.
    auto address = socket_address(socket_path);
    if (!address)
        return address.error();

    // O_CLOEXEC matters for the lock: a descriptor inherited by a started program would keep it
    // held after this process ends. O_NOFOLLOW refuses a symbolic link in the file's place.
    common::UniqueFd lock(
        ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock)
        return fail(errno_text("cannot open " + lock_path.string()));
    // The kernel releases the lock when its holder ends, even by a crash, so a leftover lock file
    // does not block a new claim. EWOULDBLOCK means another instance holds it, and this one
    // becomes secondary, with neither lock nor listener.
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return fail(errno_text("cannot lock " + lock_path.string()));
        return std::unique_ptr<SingleInstance>(
            new SingleInstance(InstanceRole::secondary, socket_path, {}, {}));
    }

    // Holding the lock, any socket file left here belongs to an instance that is gone.
    ::unlink(socket_path.c_str());
    common::UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listener)
        return fail(errno_text("cannot create the instance socket"));
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return fail(errno_text("cannot bind " + socket_path.string()));
    ::chmod(socket_path.c_str(), 0600);
    // Connections are refused until this call succeeds, which is the gap the retries on the
    // launching side cover.
    if (::listen(listener.get(), 8) != 0)
        return fail(errno_text("cannot listen on " + socket_path.string()));
    return std::unique_ptr<SingleInstance>(new SingleInstance(
        InstanceRole::primary, socket_path, std::move(lock), std::move(listener)));
}

// The thread is stopped first because it uses the members. The socket file is removed while m_lock
// is still held, since members are destroyed after this body, so the file cannot already be a
// successor's.
SingleInstance::~SingleInstance() {
    stop_listening();
    if (m_role == InstanceRole::primary)
        ::unlink(m_socket_path.c_str());
}

namespace {

// With `unreachable` no connection was made, so nothing was sent; with `unanswered` there was a
// connection but no "ok" came back.
enum class Offer { taken, unreachable, unanswered };

// One try: connects once, sends the launch and waits until the deadline for its answer.
Offer offer_launch(const sockaddr_un& address, const std::string& message,
                   std::chrono::steady_clock::time_point deadline) {
    common::UniqueFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!connection || ::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address),
                                 sizeof address) != 0)
        return Offer::unreachable;
    if (!write_all(connection.get(), message) || read_line(connection.get(), deadline) != "ok\n")
        return Offer::unanswered;
    return Offer::taken;
}

// JSON escapes line breaks inside strings, so the newline added here is the sole one and marks the
// end of the message.
std::string launch_message(const std::vector<std::string>& args,
                           const std::filesystem::path& working_dir) {
    return nlohmann::json{{"args", args}, {"cwd", working_dir.string()}}.dump() + "\n";
}

} // namespace

Result<void> SingleInstance::hand_over(const std::vector<std::string>& args,
                                       const std::filesystem::path& working_dir,
                                       std::chrono::milliseconds timeout) {
    auto address = socket_address(m_socket_path);
    if (!address)
        return address.error();
    // One deadline covers all tries together, including the wait for the answer.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string message = launch_message(args, working_dir);
    // The running instance may hold the lock but not listen yet: it is starting too.
    for (;;) {
        switch (offer_launch(*address, message, deadline)) {
        case Offer::taken:
            return {};
        // Not retried here, since the launch may already have been delivered.
        case Offer::unanswered:
            return fail("the running instance did not answer");
        case Offer::unreachable:
            if (std::chrono::steady_clock::now() >= deadline)
                return fail(errno_text("cannot reach the running instance"));
            std::this_thread::sleep_for(k_connect_retry);
        }
    }
}

// A primary result means the launch was not handed over and the caller goes on as the running
// instance; a secondary one means another instance has acted on it. Unlike hand_over, this also
// retries after an unanswered offer, and claims afresh on each pass.
Result<std::unique_ptr<SingleInstance>>
SingleInstance::claim_or_hand_over(const std::filesystem::path& folder, std::string_view name,
                                   const std::vector<std::string>& args,
                                   const std::filesystem::path& working_dir,
                                   std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string message = launch_message(args, working_dir);
    for (;;) {
        ORVANE_TRY(instance, claim(folder, name));
        if ((*instance)->role() == InstanceRole::primary)
            return std::move(*instance);
        ORVANE_TRY(address, socket_address((*instance)->m_socket_path));
        const Offer offer = offer_launch(*address, message, deadline);
        if (offer == Offer::taken)
            return std::move(*instance);
        // Starting, or ending without acting on the launch: once it has ended the lock is
        // free and the next claim makes this launch the running instance.
        if (std::chrono::steady_clock::now() >= deadline)
            return fail(offer == Offer::unanswered ? "the running instance did not answer"
                                                   : "cannot reach the running instance");
        std::this_thread::sleep_for(k_connect_retry);
    }
}

void SingleInstance::start_listening(LaunchHandler on_launch) {
    int stop[2];
    // A secondary, or an instance already listening, is left as it is. The pipe is created last in
    // the condition, so its descriptors are not opened when an earlier test ends the call.
    if (m_role != InstanceRole::primary || m_thread.joinable() || ::pipe2(stop, O_CLOEXEC) != 0)
        return;
    m_stop_read = common::UniqueFd(stop[0]);
    m_stop_write = common::UniqueFd(stop[1]);
    // Set before the thread starts, which reads it without a lock.
    m_answers = std::make_shared<Answers>();
    m_thread = std::thread([this, on_launch = std::move(on_launch)] { serve(on_launch); });
}

// Must not be called from the launch handler: that runs on the listening thread, which cannot join
// itself. A second call returns at once, as the thread is no longer joinable.
void SingleInstance::stop_listening() {
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_answers->mutex);
        // Set under the mutex, so that answer cannot miss it between testing its condition and
        // going to sleep.
        m_answers->stopping = true;
    }
    m_answers->changed.notify_all();
    // Wakes the thread if it is in poll, where the condition variable has no effect. The byte is
    // not read by anyone, so the pipe stays readable and stops read_line first and then serve.
    const char stop = 1;
    (void)::write(m_stop_write.get(), &stop, 1);
    // The listener may be closed only after this, because the thread polls it.
    m_thread.join();
    // Launches still queued on the socket learn at once that nobody will answer them.
    m_listener = common::UniqueFd();
}

// Launches are handled one at a time; others wait in the socket's queue meanwhile.
void SingleInstance::serve(const LaunchHandler& on_launch) {
    for (;;) {
        pollfd ready[2] = {{m_listener.get(), POLLIN, 0}, {m_stop_read.get(), POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (ready[1].revents != 0)
            return;
        // The connection closes at the end of each pass, and so a sender left without an answer
        // sees the end of the stream rather than waiting out its deadline.
        common::UniqueFd connection(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection)
            answer(connection.get(), on_launch);
    }
}

void SingleInstance::answer(int connection, const LaunchHandler& on_launch) {
    // Only this user's launches count; the folder is private, this guards a shared one.
    if (!peer_is_same_user(connection))
        return;
    // Limits how long a silent peer can hold up the launches behind it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    const std::string message = read_line(connection, deadline, m_stop_read.get());
    // A message cut off by the deadline, the size limit or a stop has no final newline and is
    // dropped.
    if (message.empty() || message.back() != '\n')
        return;
    // Only the arguments matter; the working directory is not used.
    const auto parsed = nlohmann::json::parse(message, nullptr, /*allow_exceptions=*/false);
    std::vector<std::string> args;
    // Anything but an object with an "args" array leaves the list empty, which launch_request
    // treats as open_panel.
    if (parsed.is_object() && parsed.contains("args") && parsed["args"].is_array())
        for (const auto& arg : parsed["args"])
            if (arg.is_string())
                args.push_back(arg.get<std::string>());
    const std::uint64_t launch = ++m_launches;
    // The callback owns a share of the answers and its own launch number, so it may run on another
    // thread, late, or within on_launch itself. In that last case the wait below finds its
    // condition met and returns at once.
    on_launch(launch_request(args), [answers = m_answers, launch] {
        {
            const std::lock_guard lock(answers->mutex);
            // The maximum keeps a late callback for launch 3 from undoing a 4 already recorded.
            answers->acted_upon = std::max(answers->acted_upon, launch);
        }
        answers->changed.notify_all();
    });
    // "ok" means the launch was acted upon; one that never was (the instance is ending) is
    // left unanswered and its sender reports it.
    std::unique_lock lock(m_answers->mutex);
    m_answers->changed.wait_for(lock, k_act_timeout, [&] {
        return m_answers->stopping || m_answers->acted_upon >= launch;
    });
    // Decided by the number and not by why the wait ended, so a launch acted upon just as the stop
    // came still gets its "ok".
    if (m_answers->acted_upon < launch)
        return;
    // Sending can block on a slow peer, and the callbacks and stop_listening need this mutex
    // meanwhile.
    lock.unlock();
    (void)write_all(connection, "ok\n");
}

} // namespace orvane
