#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>
#include <cstddef>
#include <vector>

namespace orvane::server {

// Live connections run on a few shared strands, as many as the service has threads,
// instead of one each: an event then reaches every connection of a lane in one task, and
// the lanes still go out side by side.
class LiveLanes {
  public:
    using Lane = boost::asio::strand<boost::asio::io_context::executor_type>;

    LiveLanes(boost::asio::io_context& io, std::size_t count);

    // The lane for a new connection, taking turns; safe from any thread.
    const Lane& next();

  private:
    std::vector<Lane> m_lanes;
    std::atomic<std::size_t> m_next = 0;
};

} // namespace orvane::server
