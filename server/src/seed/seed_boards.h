#pragma once

#include "core/clock.h"
#include "seed/demo_seed.h"
#include "storage/projects_store.h"
#include "storage/scrum_store.h"

namespace orvane::server::scrum {

// A demo board connected to a project: a completed, an active and a planned sprint and a
// backlog, a few dozen tasks in all. Does nothing when the demo company already has boards.
Outcome<void> seed_demo_boards(ScrumStore& scrum, projects::ProjectsStore& projects,
                               const Clock& clock, const DemoPeople& demo);

} // namespace orvane::server::scrum
