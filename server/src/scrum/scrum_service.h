#pragma once

#include "core/clock.h"
#include "core/outcome.h"
#include "http/authenticator.h"
#include "scrum/scrum_requests.h"
#include "storage/file_store.h"
#include "storage/scrum_store.h"
#include "storage/user_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane::server::scrum {

// What the scrum service works with.
struct ScrumContext {
    ScrumStore& store;
    UserStore& users;
    const Clock& clock;
    FileUrl file_url;
};

// A signed-in user the boards are open to.
struct BoardUser {
    std::string company_id;
    // Whether the Projects module is open to them too.
    bool opens_projects = false;
};

// What a request needs beyond signing in.
enum class Needs { Boards, BoardsAndProjects };

// Boards, sprints and items of the user's company, and the Projects connection of a board.
// The service decides what is allowed and what a person is told; the store checks the data
// each decision depends on inside the transaction that writes.
class ScrumService {
  public:
    explicit ScrumService(ScrumContext context) : m_context(std::move(context)) {}

    // Lets in people who may open the boards, as the client does: the chat module gates the
    // whole app, and connecting a board to Projects or ending a connection needs the Projects
    // module too. Others are refused with 403.
    Outcome<BoardUser> admit(const SessionUser& user, Needs needs) const;

    Outcome<std::vector<BoardRow>> boards(const BoardUser& user);
    // A board made connected to a project needs the Projects module.
    Outcome<BoardRow> create_board(const BoardUser& user, const NewBoard& board);
    Outcome<void> delete_board(const BoardUser& user, std::string_view board_id);
    Outcome<BoardRow> connect(const BoardUser& user, std::string_view board_id,
                              const ProjectChoice& choice);
    Outcome<BoardRow> disconnect(const BoardUser& user, std::string_view board_id);
    Outcome<ProjectOptions> project_options(const BoardUser& user);

    Outcome<std::vector<SprintRow>> sprints(const BoardUser& user, std::string_view board_id);
    Outcome<SprintRow> create_sprint(const BoardUser& user, std::string_view board_id,
                                     std::string_view name);
    // PLANNED to ACTIVE, one active sprint per board, and ACTIVE to COMPLETED, stamped now.
    Outcome<SprintRow> set_sprint_status(const BoardUser& user, std::string_view sprint_id,
                                         std::string_view status);

    Outcome<std::vector<ItemRow>> items(const BoardUser& user, std::string_view board_id,
                                        const ItemFilter& filter);
    Outcome<ItemRow> create_item(const BoardUser& user, std::string_view board_id,
                                 const NewItem& item);
    // An assignee must be of the company and a sprint of the item's board.
    Outcome<ItemRow> update_item(const BoardUser& user, std::string_view item_id,
                                 const ItemChange& change);
    Outcome<void> delete_item(const BoardUser& user, std::string_view item_id);

  private:
    ScrumContext m_context;
};

} // namespace orvane::server::scrum
