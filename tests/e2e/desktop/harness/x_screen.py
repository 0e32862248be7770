"""Small X calls the desktop tests and benches need and no installed tool makes: puts the
screen saver on or off, tells whether a compositing manager runs (exit status 0), or covers a
rectangle of the screen with an opaque override-redirect window until killed, as a screen
locker does.

    x_screen.py saver on|off
    x_screen.py composited
    x_screen.py cover X Y WIDTH HEIGHT
"""

import ctypes
import signal
import sys

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [
    ctypes.c_uint
] * 3 + [ctypes.c_ulong] * 2
xlib.XChangeWindowAttributes.argtypes = [
    ctypes.c_void_p,
    ctypes.c_ulong,
    ctypes.c_ulong,
    ctypes.c_void_p,
]
xlib.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XForceScreenSaver.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XGetSelectionOwner.restype = ctypes.c_ulong
xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]

CW_OVERRIDE_REDIRECT = 1 << 9


class SetWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("background_pixmap", ctypes.c_ulong),
        ("background_pixel", ctypes.c_ulong),
        ("border_pixmap", ctypes.c_ulong),
        ("border_pixel", ctypes.c_ulong),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("cursor", ctypes.c_ulong),
    ]


display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("x_screen: cannot open the display")
if sys.argv[1] == "composited":
    selection = xlib.XInternAtom(display, b"_NET_WM_CM_S0", 0)
    sys.exit(0 if xlib.XGetSelectionOwner(display, selection) else 1)
if sys.argv[1] == "saver":
    xlib.XForceScreenSaver(display, 1 if sys.argv[2] == "on" else 0)
    xlib.XSync(display, 0)
    sys.exit(0)

x, y, width, height = (int(value) for value in sys.argv[2:6])
window = xlib.XCreateSimpleWindow(
    display, xlib.XDefaultRootWindow(display), x, y, width, height, 0, 0, 0x336699
)
attributes = SetWindowAttributes(override_redirect=1)
xlib.XChangeWindowAttributes(display, window, CW_OVERRIDE_REDIRECT, ctypes.byref(attributes))
xlib.XMapRaised(display, window)
xlib.XSync(display, 0)
print("covered", flush=True)
signal.sigwait([signal.SIGTERM, signal.SIGINT])
