#include "app/run.h"

#include "app/desktop_panel.h"
#include "app/setup_hook.h"
#include "commands/shell_commands.h"
#include "core/base/error_line.h"
#include "core/channel/bridge_script.h"
#include "core/channel/channel_check.h"
#include "core/dispatch/command_channel.h"
#include "core/lifecycle/app_config.h"
#include "core/lifecycle/service_address.h"
#include "core/lifecycle/single_instance.h"
#include "core/monitoring/monitor_periods.h"
#include "core/pages/csp.h"
#include "core/pages/embedded_assets.h"
#include "core/pages/page_server.h"
#include "core/windows/bubble_motion.h"
#include "core/windows/window_catalogue.h"
#include "core/windows/window_events.h"
#include "core/windows/window_state_store.h"
#include "gtk/gtk_platform.h"
#include "gtk/startup.h"
#include "gtk/web_context.h"
#include "gtk/xdg_autostart.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

namespace {

#ifdef ORVANE_DEV_BUILD
constexpr std::string_view k_served_origin = k_dev_page_origin;
constexpr auto k_developer_tools = gtk::DeveloperTools::on;
#else
constexpr std::string_view k_served_origin = k_page_origin;
constexpr auto k_developer_tools = gtk::DeveloperTools::off;
#endif

#ifndef ORVANE_DEFAULT_SERVICE_URL
#error "ORVANE_DEFAULT_SERVICE_URL must name the service the pages talk to by default"
#endif

// Every page's start-up scripts; builds for testing may add the monitoring agent's periods.
std::vector<std::string> start_up_scripts(std::string_view channel_key,
                                          const ServiceAddress& service) {
    std::vector<std::string> scripts = page_scripts(channel_key, service.origin);
#ifdef ORVANE_MONITOR_TEST_PERIODS
    if (const char* setting = std::getenv("ORVANE_MONITOR_PERIODS_MS"))
        if (auto script = monitor_periods_script(setting))
            scripts.push_back(std::move(*script));
#endif
    return scripts;
}

int fatal(const std::string& cause) {
    std::fprintf(stderr, "failed to start Orvane Chat: %s\n", cause.c_str());
    return EXIT_FAILURE;
}

// WebKitWebDriver starts the program with this set; only then may a session drive it.
gtk::Automation automation_mode() {
    return std::getenv("WEBKIT_INSPECTOR_SERVER") ? gtk::Automation::controlled
                                                  : gtk::Automation::off;
}

Result<std::unique_ptr<SingleInstance>> claim_instance(int argc, char** argv) {
    auto folder = single_instance_folder(k_identifier);
    if (!folder)
        return folder.error();
    std::error_code error;
    const auto working_dir = std::filesystem::current_path(error);
    return SingleInstance::claim_or_hand_over(
        *folder, k_identifier, std::vector<std::string>(argv, argv + argc), working_dir);
}

std::optional<std::filesystem::path> window_state_file(const Platform& platform) {
    auto folder = platform.config_dir();
    if (!folder)
        return std::nullopt;
    return *folder / k_window_state_file_name;
}

// The service set at run time, else the built-in one; a refused setting is said once.
Result<ServiceAddress> service_in_force(const Platform& platform) {
    ORVANE_TRY(built_in, parse_service_address(ORVANE_DEFAULT_SERVICE_URL));
    const char* variable = std::getenv(std::string(k_service_address_variable).c_str());
    std::optional<std::filesystem::path> config_file;
    if (auto folder = platform.config_dir())
        config_file = *folder / k_service_config_file_name;
    auto choice =
        choose_service_address(variable ? std::optional<std::string_view>(variable) : std::nullopt,
                               config_file, *built_in);
    if (choice.refusal)
        write_error_line(*choice.refusal);
    return std::move(choice.address);
}

} // namespace

int run_shell(int argc, char** argv) {
    gtk::prepare_environment();

    // Single instance: a later launch hands over to the running one and ends.
    auto instance = claim_instance(argc, argv);
    if (!instance)
        return fatal(instance.error().message);
    // Handed over, or asked to end an instance that is not running.
    if ((*instance)->role() == InstanceRole::secondary ||
        launch_request(std::vector<std::string>(argv, argv + argc)) == LaunchRequest::quit)
        return EXIT_SUCCESS;

    if (auto opened = gtk::open_display(argc, argv); !opened)
        return fatal(opened.error().message);
    gtk::GtkPlatform platform;

    // Launch at login is the platform's autostart entry, read and changed by the tray.
    if (auto repaired = gtk::repair_autostart_entry(); !repaired)
        write_error_line(repaired.error().message);
    // The window position store.
    const auto state_file = window_state_file(platform);

    // The command handler behind the command channel.
    auto channel_key = make_channel_key();
    if (!channel_key)
        return fatal(channel_key.error().message);
    DesktopPanel desktop_panel(platform);
    WindowManager& window_manager = desktop_panel.window_manager();
    ShellCommands commands(platform, window_manager, desktop_panel.tray_actions());
    CommandChannel channel(platform, commands, std::string(k_served_origin), *channel_key);

    // The window-event handler; the bubble's effects follow whether it can be seen.
    BubbleMotion bubble_motion(platform);
    platform.set_window_event_handler(
        [&bubble_motion,
         handle = make_window_event_handler(
             platform,
             {.close_request = [&window_manager] { return window_manager.close_request(); },
              .moved = [&window_manager] { return window_manager.panel_moved(); }},
             [&desktop_panel] { desktop_panel.floating_window_changed(); })](std::string_view label,
                                                                             WindowEvent event) {
            if (label == k_bubble_label && event == WindowEvent::sight_changed)
                bubble_motion.check();
            handle(label, event);
        });

    // The built-in configuration and pages, admitting the service in force.
    const auto service = service_in_force(platform);
    if (!service)
        return fatal(service.error().message);
    const PageServer pages(embedded_assets(), admit_service(content_security_policy(), *service));
    gtk::WebContext context([&pages](std::string_view path) { return pages.serve(path); },
                            std::bind_front(&CommandChannel::handle, &channel),
                            std::bind_front(&CommandChannel::handle_message, &channel),
                            automation_mode());

    // Notifications: a click on one shows the panel with the message.
    platform.set_notification_click_handler([&window_manager] {
        if (auto opened = window_manager.open_panel(); !opened)
            write_error_line(opened.error().message);
    });

    gtk::quit_on_termination_signals(platform);
    (*instance)->start_listening([&platform, &window_manager](LaunchRequest request,
                                                              std::function<void()> done) {
        platform.run_on_main_thread([&platform, &window_manager, request, done = std::move(done)] {
            if (request == LaunchRequest::quit) {
                done();
                platform.quit(EXIT_SUCCESS);
                return;
            }
            if (auto opened = window_manager.open_panel(); !opened)
                write_error_line(opened.error().message);
            done();
        });
    });

    // When the loop is ready: the windows at their remembered places, then the set-up.
    platform.when_loop_ready([&] {
        platform.create_windows(context, start_up_scripts(channel.channel_key(), *service),
                                std::string(k_served_origin), k_developer_tools);
        // Remembered places first, so no window is seen jumping.
        if (state_file) {
            if (auto restored = restore_window_positions(platform, *state_file); !restored)
                write_error_line(restored.error().message);
        }
        platform.start_windows();
        if (auto set_up = run_setup_hook(platform, desktop_panel); !set_up) {
            fatal(set_up.error().message);
            platform.quit(EXIT_FAILURE);
        }
    });

    const int status = platform.run();
    // Later launches must not reach the windows and the panel while they are torn down.
    (*instance)->stop_listening();
    if (status == EXIT_SUCCESS && state_file) {
        if (auto saved = save_window_positions(platform, *state_file); !saved)
            write_error_line(saved.error().message);
    }
    return status;
}

} // namespace orvane
