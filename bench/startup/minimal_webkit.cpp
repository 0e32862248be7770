// The physical limit for the start-up and memory benchmark: one window with one webview
// showing one tiny page from a custom scheme, and nothing else. With ORVANE_BENCH_TICK_MS
// set, a timer of that period wakes the main loop and does nothing: the floor for any
// polling on the main thread. ORVANE_BENCH_WINDOWS opens that many such windows, their views
// related to the first so they share one web process, as the shell's windows do.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* k_page = "<!doctype html><html><body style='margin:0;overflow:hidden'>"
                               "<div style='width:60px;height:60px;border-radius:50%;"
                               "background:#3b82f6'></div></body></html>";

void serve_page(WebKitURISchemeRequest* request, gpointer) {
    GInputStream* stream = g_memory_input_stream_new_from_data(
        k_page, static_cast<gssize>(std::strlen(k_page)), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(k_page)),
                                     "text/html");
    g_object_unref(stream);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED)
        return;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(stderr, "orvane-bench: load-finished bubble %lld\n",
                 static_cast<long long>(now.count()));
}

gboolean do_nothing(gpointer) {
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv) {
    gdk_set_allowed_backends("x11");
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, "bench", serve_page, nullptr, nullptr);

    const char* windows = std::getenv("ORVANE_BENCH_WINDOWS");
    const int count = windows ? std::max(1, std::atoi(windows)) : 1;
    GtkWidget* first_view = nullptr;
    for (int index = 0; index < count; ++index) {
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_set_size_request(window, 112, 112);
        GtkWidget* view = first_view ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view",
                                                               first_view, nullptr))
                                     : webkit_web_view_new_with_context(context);
        if (first_view == nullptr) {
            first_view = view;
            g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
        }
        gtk_container_add(GTK_CONTAINER(window), view);
        g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bench://page/");
        gtk_widget_show_all(window);
    }
    const char* tick = std::getenv("ORVANE_BENCH_TICK_MS");
    if (const int period = tick ? std::atoi(tick) : 0; period > 0)
        g_timeout_add(static_cast<guint>(period), do_nothing, nullptr);
    gtk_main();
    return 0;
}
