/*
 * Declares the SQL version of the scrum store, which holds nothing but a reference to the shared
 * database. Every call names the company it acts for, and rows of other companies are treated as
 * missing. Reads and writes both go through the database object, and no rows are cached between
 * calls.
 */
#pragma once

#include "storage/scrum_store.h"
#include "storage/sql/database.h"

namespace orvane::server::sql {

// Scrum boards on the SQLite database.
class SqlScrumStore final : public scrum::ScrumStore {
  public:
    // Keeps a reference and doesn't take ownership, so the database must outlive the store.
    explicit SqlScrumStore(Database& database) : m_database(database) {}

    // Returns a plain Outcome because no id is looked up that could be missing; project_options
    // does the same.
    Outcome<std::vector<scrum::BoardRow>> boards(std::string_view company_id) override;
    scrum::ScrumAnswer<scrum::BoardRow>
    create_board(std::string_view company_id, std::string_view name,
                 const std::optional<std::string>& project_id) override;
    scrum::ScrumAnswer<void> delete_board(std::string_view company_id,
                                          std::string_view board_id) override;
    // The choice must hold a project_id or, failing that, a new_project_space_id. A board on
    // another project has to be disconnected first.
    scrum::ScrumAnswer<scrum::BoardRow> connect(std::string_view company_id,
                                                std::string_view board_id,
                                                const scrum::ProjectChoice& choice) override;
    scrum::ScrumAnswer<scrum::BoardRow> disconnect(std::string_view company_id,
                                                   std::string_view board_id) override;
    Outcome<scrum::ProjectOptions> project_options(std::string_view company_id) override;

    scrum::ScrumAnswer<std::vector<scrum::SprintRow>> sprints(std::string_view company_id,
                                                              std::string_view board_id) override;
    scrum::ScrumAnswer<scrum::SprintRow> create_sprint(std::string_view company_id,
                                                       std::string_view board_id,
                                                       std::string_view name) override;
    // Status is PLANNED, ACTIVE or COMPLETED. The caller supplies now, which is stored as given
    // when the step's date is still empty.
    scrum::ScrumAnswer<scrum::SprintRow> set_sprint_status(std::string_view company_id,
                                                           std::string_view sprint_id,
                                                           std::string_view status,
                                                           std::string_view now) override;

    scrum::ScrumAnswer<std::vector<scrum::ItemRow>> items(std::string_view company_id,
                                                          std::string_view board_id,
                                                          const scrum::ItemFilter& filter) override;
    scrum::ScrumAnswer<scrum::ItemRow> create_item(std::string_view company_id,
                                                   std::string_view board_id,
                                                   const scrum::NewItem& item) override;
    // Fields missing from the change stay as they are.
    scrum::ScrumAnswer<scrum::ItemRow> update_item(std::string_view company_id,
                                                   std::string_view item_id,
                                                   const scrum::ItemChange& change) override;
    // Also deletes the linked task while the board is connected to that task's project.
    scrum::ScrumAnswer<void> delete_item(std::string_view company_id,
                                         std::string_view item_id) override;

  private:
    Database& m_database;
};

} // namespace orvane::server::sql
