// The item list of a sprint with 1,000 items: the service's whole answer (routing, the
// signed-in check, the company check, the joins for assignee and ticket, the JSON text) against a
// bare SELECT of the same rows on its own connection, serialised by the same JSON library.
// Both run side by side in one process on the same database file. Wall time, the thread's CPU
// time (steadier on a shared machine) and its page faults are reported as medians.
#include "storage/scrum_store.h"
#include "support/service_fixture.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace orvane::server;
using namespace orvane::server::testing;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int k_items = 1000;
constexpr int k_rounds = 60;

double median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double thread_page_faults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// One side's samples, a round at a time.
struct Samples {
    std::vector<double> wall_ms;
    std::vector<double> cpu_ms;
    std::vector<double> page_faults;

    template <typename Body> void measure(Body body) {
        const double faults = thread_page_faults();
        const double cpu = thread_cpu_ms();
        const auto start = SteadyClock::now();
        body();
        wall_ms.push_back(
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
        cpu_ms.push_back(thread_cpu_ms() - cpu);
        page_faults.push_back(thread_page_faults() - faults);
    }
};

// The rows as a plain program would read them: every column of the table, no joins.
std::string bare_select(sqlite3* db, const std::string& board_id, const std::string& sprint_id) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, title, description, status, priority, due_date, story_points,"
                       " sort_order, sprint_id, assignee_id FROM scrum_items"
                       " WHERE board_id = ? AND sprint_id = ? ORDER BY sort_order",
                       -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, board_id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, sprint_id.c_str(), -1, SQLITE_TRANSIENT);
    nlohmann::json rows = nlohmann::json::array();
    const char* names[] = {"id",      "title",       "description", "status",   "priority",
                           "dueDate", "storyPoints", "sortOrder",   "sprintId", "assigneeId"};
    while (sqlite3_step(statement) == SQLITE_ROW) {
        nlohmann::json row;
        for (int column = 0; column < 10; ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                row[names[column]] = nullptr;
                break;
            case SQLITE_INTEGER:
                row[names[column]] = sqlite3_column_int64(statement, column);
                break;
            case SQLITE_FLOAT:
                row[names[column]] = sqlite3_column_double(statement, column);
                break;
            default:
                row[names[column]] =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return nlohmann::json{{"data", std::move(rows)}}.dump();
}

} // namespace

int main() {
    ServiceFixture service;
    const std::string token = service.sign_in("priya@test");
    auto& scrum = service.app().services().scrum;
    const std::string company =
        (*service.app().services().users.find(service.user_id("priya@test")))->company_id;

    const scrum::BoardRow board = **scrum.create_board(company, "Bench", std::nullopt);
    const scrum::SprintRow sprint = **scrum.create_sprint(company, board.id, "Sprint 1");
    const char* statuses[] = {"TODO", "IN_PROGRESS", "DONE"};
    for (int i = 0; i < k_items; ++i) {
        const scrum::ItemRow item = **scrum.create_item(
            company, board.id, {"Task " + std::to_string(i), statuses[i % 3], sprint.id});
        scrum::ItemChange change;
        change.story_points = std::optional<std::int64_t>(i % 8);
        change.assignee_id = std::optional<std::string>(service.user_id("priya@test"));
        (void)scrum.update_item(company, item.id, change);
    }

    sqlite3* db = nullptr;
    sqlite3_open_v2((service.folder() / "orvane.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string target = "/api/scrum/boards/" + board.id + "/items?sprintId=" + sprint.id;

    // The request as a connection hands it to the service; the answer is timed up to its JSON
    // text, as the bare side's is (a client reading it back is no part of either).
    Request request(http::verb::get, target, 11);
    request.set(http::field::authorization, "Bearer " + token);

    Samples service_side;
    Samples bare_side;
    std::size_t service_bytes = 0;
    std::size_t bare_bytes = 0;
    for (int round = 0; round < k_rounds; ++round) {
        service_side.measure([&] {
            const Response answer = service.app().router().handle(request);
            service_bytes = answer.body().size();
        });
        bare_side.measure([&] { bare_bytes = bare_select(db, board.id, sprint.id).size(); });
    }
    sqlite3_close(db);
    if (service_bytes < bare_bytes) {
        std::printf("the service refused the list (%zu bytes)\n", service_bytes);
        return 1;
    }

    std::printf("items listed: %d (service %zu bytes, bare %zu bytes), %d rounds\n", k_items,
                service_bytes, bare_bytes, k_rounds);
    std::printf("medians              wall ms   cpu ms   page faults\n");
    const auto row = [](const char* name, const Samples& side) {
        std::printf("%-19s %8.2f %8.2f %13.0f\n", name, median(side.wall_ms), median(side.cpu_ms),
                    median(side.page_faults));
    };
    row("service GET items", service_side);
    row("bare SELECT + JSON", bare_side);
    std::printf("ratio service / bare: %.2f wall, %.2f cpu\n",
                median(service_side.wall_ms) / median(bare_side.wall_ms),
                median(service_side.cpu_ms) / median(bare_side.cpu_ms));
    return 0;
}
