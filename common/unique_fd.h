#pragma once

#include <system_error>

namespace orvane::common {

// Owns a file descriptor and closes it when it goes, so no early return leaks one.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    explicit operator bool() const { return valid(); }

    // Hands the descriptor over; this owns none afterwards.
    int release();
    // Closes the one held, ignoring how that went, and takes `fd`.
    void reset(int fd = -1);
    // Closes the one held and says whether that failed: a write the kernel deferred can
    // report its failure only here.
    std::error_code close();

  private:
    int m_fd = -1;
};

} // namespace orvane::common
