#pragma once

#include <boost/asio/ip/address.hpp>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane::server {

// How many connections the service holds at once, from one address and in all, so that one
// client cannot take every descriptor before it has even signed in.
class ConnectionLimits {
    struct Counts;

  public:
    // A connection's place, given back when it is destroyed; it moves with the connection
    // from the HTTP session to the live one.
    class Slot {
      public:
        Slot(std::shared_ptr<Counts> counts, boost::asio::ip::address address);
        Slot(Slot&& other) noexcept = default;
        Slot& operator=(Slot&& other) noexcept = default;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();

      private:
        std::shared_ptr<Counts> m_counts;
        boost::asio::ip::address m_address;
    };

    ConnectionLimits(std::size_t per_address, std::size_t total);

    // A place for a connection from `address`, or none when that address or the service
    // already holds the most it may. Safe from any thread.
    std::optional<Slot> admit(const boost::asio::ip::address& address);

  private:
    struct Counts {
        Counts(std::size_t per_address_in, std::size_t total_in)
            : per_address(per_address_in), total(total_in) {}
        std::size_t per_address;
        std::size_t total;
        std::mutex mutex;
        std::size_t open = 0;
        std::map<boost::asio::ip::address, std::size_t> by_address;
    };

    std::shared_ptr<Counts> m_counts;
};

} // namespace orvane::server
