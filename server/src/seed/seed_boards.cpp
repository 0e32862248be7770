/*
 * Fills the demo company with a project and a scrum board, one store call after another. Ids link
 * the steps: the space holds the project, the project's id goes to the board, and the board's id
 * goes to the sprints and items. The task table names sprints and people by index, so its numbers
 * rely on the order in which sprints are created and people are listed. The first call that fails
 * ends the run and its error goes back to the caller.
 */
#include "seed/seed_boards.h"

#include "core/iso_time.h"

#include <chrono>
#include <string_view>

namespace orvane::server::scrum {

namespace {

// Where a demo task goes: 0 the completed sprint, 1 the active one, 2 the planned one,
// -1 the backlog.
struct DemoTask {
    std::string_view title;
    int sprint;
    std::string_view status;
    std::optional<std::string_view> priority;
    std::optional<std::int64_t> points;
    // Index into the demo people, or -1 for nobody.
    int assignee;
    // Days from today, when the task has a due date.
    std::optional<int> due_in_days;
};

// Rows become items in this order. Only open tasks of the active sprint have due dates, and one
// task of the completed sprint is left unfinished.
constexpr DemoTask k_tasks[] = {
    {"Audit the current site map", 0, "DONE", "MEDIUM", 3, 2, std::nullopt},
    {"Interview five customers", 0, "DONE", "HIGH", 5, 4, std::nullopt},
    {"Pick the new typeface", 0, "DONE", "LOW", 2, 3, std::nullopt},
    {"Draft the content outline", 0, "IN_PROGRESS", "MEDIUM", 3, 2, std::nullopt},
    {"Design the new home page hero", 1, "IN_PROGRESS", "HIGH", 8, 4, 2},
    {"Build the navigation bar", 1, "IN_PROGRESS", "MEDIUM", 5, 3, 4},
    {"Write copy for the pricing page", 1, "TODO", "HIGH", 3, 2, 0},
    {"Set up redirects from old URLs", 1, "TODO", "URGENT", 2, 1, -1},
    {"Compress hero images", 1, "TODO", "LOW", 1, 3, 6},
    {"Add cookie consent banner", 1, "TODO", "MEDIUM", 2, -1, 5},
    {"Accessibility pass on forms", 1, "TODO", "HIGH", 5, 4, 7},
    {"Footer links and legal pages", 1, "DONE", "LOW", 1, 2, std::nullopt},
    {"Contact form sends to the CRM", 1, "DONE", "MEDIUM", 3, 3, std::nullopt},
    {"Choose the analytics events", 1, "DONE", std::nullopt, 2, 1, std::nullopt},
    {"Blog index page", 2, "TODO", "MEDIUM", 5, -1, std::nullopt},
    {"Blog article template", 2, "TODO", "MEDIUM", 3, -1, std::nullopt},
    {"Careers page", 2, "TODO", "LOW", 3, 2, std::nullopt},
    {"Search across the docs", 2, "TODO", "HIGH", 8, 3, std::nullopt},
    {"Dark mode for the marketing site", 2, "TODO", "LOW", 5, -1, std::nullopt},
    {"Case study: Northwind", 2, "TODO", std::nullopt, 2, 4, std::nullopt},
    {"Performance budget in CI", -1, "BACKLOG", "MEDIUM", 3, -1, std::nullopt},
    {"Translate the site into German", -1, "BACKLOG", "LOW", 13, -1, std::nullopt},
    {"A/B test the sign-up button", -1, "BACKLOG", std::nullopt, std::nullopt, -1, std::nullopt},
    {"Status page link in the footer", -1, "BACKLOG", "LOW", 1, -1, std::nullopt},
    {"Video on the home page", -1, "BACKLOG", std::nullopt, std::nullopt, -1, std::nullopt},
    {"Partner logos section", -1, "BACKLOG", "MEDIUM", 2, -1, std::nullopt},
    {"Newsletter sign-up", -1, "BACKLOG", "MEDIUM", 3, 2, std::nullopt},
    {"Print stylesheet", -1, "BACKLOG", "LOW", std::nullopt, -1, std::nullopt},
};

// Keeps the first ten characters of the ISO text, the date, and puts midnight UTC behind it. At
// 15:20 with `days` 2 this gives 00:00 of the day after tomorrow, not 15:20.
std::string calendar_date(std::chrono::system_clock::time_point now, int days) {
    return to_iso8601(now + std::chrono::days(days)).substr(0, 10) + "T00:00:00.000Z";
}

// The demo data meets every rule of the boards and projects, so a miss is the seed's own fault.
template <typename T, typename Miss> Outcome<T> seeded(StoreAnswer<T, Miss>&& answer) {
    // The kind of miss is dropped, so callers have a single error path whatever rule was broken.
    return decided(std::move(answer), [](Miss) { return internal_failure(); });
}

} // namespace

Outcome<void> seed_demo_boards(ScrumStore& scrum, projects::ProjectsStore& projects,
                               const Clock& clock, const DemoPeople& demo) {
    const std::string& company = demo.company.id;
    auto existing = scrum.boards(company);
    if (!existing)
        return existing.error();
    // Any board counts, not just the demo one, and the early return is a success.
    if (!existing->empty())
        return {};

    auto space = projects.create_space(company, "Product");
    if (!space)
        return space.error();
    auto project = seeded(projects.create_project(company, space->id, "WEB", "Website"));
    if (!project)
        return project.error();
    // These two belong to the project itself and go through ProjectsStore; the board's items come
    // from k_tasks.
    for (const char* title : {"Decide on the launch date", "Brief the support team"}) {
        if (auto task = seeded(projects.create_task(company, project->id, title)); !task)
            return task.error();
    }
    auto board = seeded(scrum.create_board(company, "Website relaunch", project->id));
    if (!board)
        return board.error();

    const std::string now = to_iso8601(clock.now());
    std::vector<std::string> sprint_ids;
    for (const char* name : {"Sprint 3", "Sprint 4", "Sprint 5"}) {
        auto sprint = seeded(scrum.create_sprint(company, board->id, name));
        if (!sprint)
            return sprint.error();
        // Position here is what DemoTask::sprint refers to: 0 is Sprint 3, 1 is Sprint 4, 2 is
        // Sprint 5.
        sprint_ids.push_back(sprint->id);
    }
    // The first sprint ran and finished; the second runs now; the third is planned.
    for (auto [index, status] : {std::pair{0, "ACTIVE"}, {0, "COMPLETED"}, {1, "ACTIVE"}}) {
        // Sprint 3 is completed before Sprint 4 starts, so the two are not active together at any
        // step. Sprint 5 has no entry and keeps the status it was created with.
        if (auto moved = seeded(scrum.set_sprint_status(company, sprint_ids[index], status, now));
            !moved)
            return moved.error();
    }

    // Items are added after the status changes, so the sprints are still without demo items when
    // their status moves.
    for (const DemoTask& task : k_tasks) {
        std::optional<std::string> sprint;
        if (task.sprint >= 0)
            sprint = sprint_ids[task.sprint];
        auto item = seeded(scrum.create_item(
            company, board->id, {std::string(task.title), std::string(task.status), sprint}));
        if (!item)
            return item.error();
        // Creation takes only title, status and sprint; the other details follow in a second call
        // that needs the new item's id.
        ItemChange change;
        if (task.priority)
            change.priority = std::optional<std::string>(*task.priority);
        change.story_points = task.points;
        // An index past the end leaves the task unassigned instead of failing: with three people,
        // assignee 4 is skipped while 2 still finds the third person.
        if (task.assignee >= 0 && task.assignee < static_cast<int>(demo.people.size()))
            change.assignee_id = std::optional<std::string>(demo.people[task.assignee].id);
        // Tests for presence, not for a non-zero value: 0 means due today and -1 means due
        // yesterday, which gives the board an overdue task.
        if (task.due_in_days)
            change.due_date =
                std::optional<std::string>(calendar_date(clock.now(), *task.due_in_days));
        if (auto changed = seeded(scrum.update_item(company, item->id, change)); !changed)
            return changed.error();
    }
    return {};
}

} // namespace orvane::server::scrum
