/*
 * Decides who may use the boards and carries out their requests through the scrum store. `admit`
 * comes first: it turns a session user into the BoardUser that the other methods take, and these
 * rely on it for the company and the Projects access. The store is called with that company id,
 * and where it can report a miss, `decided` uses `refusal_for` to turn it into a status and a
 * sentence. Reads and writes follow the same path.
 */
#include "scrum/scrum_service.h"

#include "core/iso_time.h"
#include "core/roles.h"
#include "core/store_answer.h"

#include <algorithm>

namespace orvane::server::scrum {

namespace {

constexpr const char* k_no_chat = "Team chat is not enabled for your account.";
constexpr const char* k_no_projects = "Projects is not enabled for your account.";

// An exact, case-sensitive match; an empty module list opens nothing.
bool opens(const std::vector<std::string>& modules, std::string_view module) {
    return std::find(modules.begin(), modules.end(), module) != modules.end();
}

// A thing that cannot be found gives 404, a clash with the present state of a board, project or
// sprint gives 409, and a reference to a sprint or person that does not belong gives 400. For
// example, starting a second sprint while one is active is SprintActive and so 409.
Refusal refusal_for(ScrumMiss miss) {
    switch (miss) {
    case ScrumMiss::BoardNotFound:
        return refuse(404, "Board not found.");
    case ScrumMiss::SprintNotFound:
        return refuse(404, "Sprint not found.");
    case ScrumMiss::ItemNotFound:
        // People see the word task here, although the code calls it an item.
        return refuse(404, "Task not found.");
    case ScrumMiss::ProjectNotFound:
        return refuse(404, "Project not found.");
    case ScrumMiss::SpaceNotFound:
        return refuse(404, "Space not found.");
    case ScrumMiss::ProjectTaken:
        return refuse(409, "That project is already connected to another board.");
    case ScrumMiss::BoardConnected:
        return refuse(409, "This board is already connected to a project. Disconnect it first.");
    case ScrumMiss::SprintActive:
        return refuse(409, "Another sprint is already active on this board. Complete it first.");
    case ScrumMiss::SprintStepRefused:
        return refuse(409, "A sprint is started when planned and completed when active.");
    case ScrumMiss::SprintOfAnotherBoard:
        return refuse(400, "That sprint is not on this board.");
    case ScrumMiss::AssigneeOutsideCompany:
        return refuse(400, "That person is not in your company.");
    }
    // Reached only by a value that matches no case, since each case returns.
    return internal_failure();
}

} // namespace

Outcome<BoardUser> ScrumService::admit(const SessionUser& user, Needs needs) const {
    ORVANE_TRY(profile, m_context.users.profile(user.id));
    // Chat is tested first, so a person with neither module is told about chat even on a route
    // that needs both.
    if (!opens(profile->modules, k_team_chat))
        return refuse(403, k_no_chat);
    // Worked out even when the route needs only the boards, because the BoardUser carries it on to
    // `create_board` and to the project options reply.
    const bool opens_projects = opens(profile->modules, k_projects);
    if (needs == Needs::BoardsAndProjects && !opens_projects)
        return refuse(403, k_no_projects);
    return BoardUser{user.company_id, opens_projects};
}

Outcome<std::vector<BoardRow>> ScrumService::boards(const BoardUser& user) {
    return m_context.store.boards(user.company_id);
}

Outcome<BoardRow> ScrumService::create_board(const BoardUser& user, const NewBoard& board) {
    // The route admits people without Projects, so the module is checked here, and only when a
    // project is named. A board with no project passes without it.
    if (board.project_id && !user.opens_projects)
        return refuse(403, k_no_projects);
    return decided(m_context.store.create_board(user.company_id, board.name, board.project_id),
                   refusal_for);
}

Outcome<void> ScrumService::delete_board(const BoardUser& user, std::string_view board_id) {
    return decided(m_context.store.delete_board(user.company_id, board_id), refusal_for);
}

Outcome<BoardRow> ScrumService::connect(const BoardUser& user, std::string_view board_id,
                                        const ProjectChoice& choice) {
    // The Projects module is not checked again here or in `disconnect`. Both depend on the caller
    // having been admitted with Needs::BoardsAndProjects.
    return decided(m_context.store.connect(user.company_id, board_id, choice), refusal_for);
}

Outcome<BoardRow> ScrumService::disconnect(const BoardUser& user, std::string_view board_id) {
    return decided(m_context.store.disconnect(user.company_id, board_id), refusal_for);
}

Outcome<ProjectOptions> ScrumService::project_options(const BoardUser& user) {
    // Answers whether or not the user has Projects; the caller reports that access separately.
    return m_context.store.project_options(user.company_id);
}

Outcome<std::vector<SprintRow>> ScrumService::sprints(const BoardUser& user,
                                                      std::string_view board_id) {
    return decided(m_context.store.sprints(user.company_id, board_id), refusal_for);
}

Outcome<SprintRow> ScrumService::create_sprint(const BoardUser& user, std::string_view board_id,
                                               std::string_view name) {
    return decided(m_context.store.create_sprint(user.company_id, board_id, name), refusal_for);
}

Outcome<SprintRow> ScrumService::set_sprint_status(const BoardUser& user,
                                                   std::string_view sprint_id,
                                                   std::string_view status) {
    // The time comes from the context's clock as ISO 8601 text and is passed with whatever status
    // was asked for. The store reports a refused step as a miss.
    return decided(m_context.store.set_sprint_status(user.company_id, sprint_id, status,
                                                     to_iso8601(m_context.clock.now())),
                   refusal_for);
}

Outcome<std::vector<ItemRow>> ScrumService::items(const BoardUser& user, std::string_view board_id,
                                                  const ItemFilter& filter) {
    // An unknown board is answered with a refusal, so it can be told apart from a board with an
    // empty list.
    return decided(m_context.store.items(user.company_id, board_id, filter), refusal_for);
}

Outcome<ItemRow> ScrumService::create_item(const BoardUser& user, std::string_view board_id,
                                           const NewItem& item) {
    return decided(m_context.store.create_item(user.company_id, board_id, item), refusal_for);
}

Outcome<ItemRow> ScrumService::update_item(const BoardUser& user, std::string_view item_id,
                                           const ItemChange& change) {
    // The item id comes from the request, so the company id goes with it to tell the store whose
    // item is meant.
    return decided(m_context.store.update_item(user.company_id, item_id, change), refusal_for);
}

Outcome<void> ScrumService::delete_item(const BoardUser& user, std::string_view item_id) {
    // Success carries no value, so `decided` passes on only that it worked or the refusal.
    return decided(m_context.store.delete_item(user.company_id, item_id), refusal_for);
}

} // namespace orvane::server::scrum
