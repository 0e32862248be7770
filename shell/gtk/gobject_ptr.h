#pragma once

#include <glib-object.h>

#include <memory>

namespace orvane::gtk {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference to a GObject.
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes a new reference; for objects the caller does not own.
template <typename T> GObjectPtr<T> ref_object(T* object) {
    return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

} // namespace orvane::gtk
