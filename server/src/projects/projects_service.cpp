/*
 * Answers requests about a company's spaces, projects and tasks by calling the store with the
 * company id of the session user. Where the store can report a miss, `decided` is given a function
 * that turns it into an HTTP refusal with a sentence for the person. Admission is a separate step:
 * the other methods do not check the Projects module, so `admit` has to succeed before they are
 * called.
 */
#include "projects/projects_service.h"

#include "core/roles.h"
#include "core/store_answer.h"

#include <algorithm>
#include <string>

namespace orvane::server::projects {

namespace {

// What a person is told of a miss; `key` is the key the request asked for.
Refusal refusal_for(ProjectsMiss miss, std::string_view key) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new miss. A value that matches no case ends in the internal failure below.
    switch (miss) {
    case ProjectsMiss::SpaceNotFound:
        return refuse(404, "Space not found.");
    case ProjectsMiss::ProjectNotFound:
        return refuse(404, "Project not found.");
    case ProjectsMiss::TaskNotFound:
        return refuse(404, "Task not found.");
    case ProjectsMiss::KeyTaken:
        return refuse(409, "A project with the key " + std::string(key) + " already exists.");
    case ProjectsMiss::AssigneeOutsideCompany:
        return refuse(400, "That person is not in your company.");
    }
    return internal_failure();
}

// The same for a request that asked for no key.
Refusal told(ProjectsMiss miss) {
    // Gives `decided` a function of one argument. A KeyTaken would be told with a blank key here,
    // so creating a project uses `refusal_for` with the requested key instead.
    return refusal_for(miss, {});
}

} // namespace

Outcome<void> ProjectsService::admit(const SessionUser& user) const {
    // Modules are read from the stored profile, not from the session.
    ORVANE_TRY(profile, m_context.users.profile(user.id));
    const auto& modules = profile->modules;
    if (std::find(modules.begin(), modules.end(), k_projects) == modules.end())
        return refuse(403, "Projects is not enabled for your account.");
    return {};
}

Outcome<std::vector<SpaceRow>> ProjectsService::spaces(const SessionUser& user) {
    // No miss needs wording here, so the store's answer is returned unchanged.
    return m_context.store.spaces(user.company_id);
}

Outcome<SpaceRow> ProjectsService::create_space(const SessionUser& user, std::string_view name) {
    return m_context.store.create_space(user.company_id, name);
}

Outcome<std::vector<ProjectRow>> ProjectsService::projects(const SessionUser& user) {
    return m_context.store.projects(user.company_id);
}

Outcome<ProjectRow> ProjectsService::create_project(const SessionUser& user,
                                                    std::string_view space_id,
                                                    const NewProject& project) {
    // A key the store chooses is free by construction, so only a key asked for is ever taken.
    return decided(
        m_context.store.create_project(user.company_id, space_id, project.key, project.name),
        [&](ProjectsMiss miss) { return refusal_for(miss, project.key); });
}

Outcome<std::vector<TaskRow>> ProjectsService::tasks(const SessionUser& user,
                                                     std::string_view project_id) {
    // The project id comes from the request, so the company id goes with it to tell the store
    // whose data is being asked for.
    return decided(m_context.store.tasks(user.company_id, project_id), told);
}

Outcome<TaskRow> ProjectsService::create_task(const SessionUser& user, std::string_view project_id,
                                              std::string_view title) {
    return decided(m_context.store.create_task(user.company_id, project_id, title), told);
}

Outcome<TaskRow> ProjectsService::update_task(const SessionUser& user, std::string_view task_id,
                                              const TaskChange& change) {
    return decided(m_context.store.update_task(user.company_id, task_id, change), told);
}

} // namespace orvane::server::projects
