#!/usr/bin/python3
"""Reads the program's icon the way GNOME's desktop reads it.

    icon_probe.py pixels FILE...
        Loads each file with gdk-pixbuf, the loader GNOME's shell, its file
        manager and GTK programs use, and prints one line per file:
        "<width> <height> <opaque pixels>", or "error: <message>" for a file
        gdk-pixbuf cannot read.

    icon_probe.py theme DESKTOP_FILE ICONS_DIR SIZE...
        Takes the icon a desktop entry names (Gio.DesktopAppInfo, as the
        shell's app system does), looks it up in GTK 3's icon theme with
        ICONS_DIR first in its search path, at each SIZE, and loads it.
        Prints one line per size: "<size> <file> <width> <height>", or
        "error: <size> <message>" where the lookup gives nothing, only the
        generic program icon, a file outside ICONS_DIR, or an icon that does
        not load. The entry's program must be on PATH, as for the shell.

The exit status is 0 when every line is a result, 1 otherwise, 2 for bad
usage. Nothing is shown on a screen: neither mode needs a display.
"""

import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio, GLib  # noqa: E402

# What GNOME shows in place of an icon it cannot find.
FALLBACK_ICONS = ("application-x-executable", "image-missing")


def opaque_pixels(pixbuf):
    if not pixbuf.get_has_alpha():
        return pixbuf.get_width() * pixbuf.get_height()
    data = pixbuf.get_pixels()
    stride = pixbuf.get_rowstride()
    channels = pixbuf.get_n_channels()
    count = 0
    for y in range(pixbuf.get_height()):
        row = data[y * stride : y * stride + pixbuf.get_width() * channels]
        count += sum(1 for alpha in row[channels - 1 :: channels] if alpha == 255)
    return count


def pixels(files):
    ok = True
    for path in files:
        try:
            pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
        except GLib.Error as error:
            print("error: %s: %s" % (path, error.message))
            ok = False
            continue
        print("%d %d %d" % (pixbuf.get_width(), pixbuf.get_height(), opaque_pixels(pixbuf)))
    return ok


def theme(desktop_file, icons_dir, sizes):
    gi.require_version("Gtk", "3.0")
    from gi.repository import Gtk

    # GLib refuses an entry whose program is not on PATH, as the shell would.
    try:
        info = Gio.DesktopAppInfo.new_from_filename(desktop_file)
    except TypeError:
        info = None
    if info is None:
        print("error: %s is not a desktop entry whose program is on PATH" % desktop_file)
        return False
    gicon = info.get_icon()
    if gicon is None:
        print("error: %s names no icon" % desktop_file)
        return False
    icon_theme = Gtk.IconTheme.new()
    icon_theme.prepend_search_path(icons_dir)
    ok = True
    for size in sizes:
        found = icon_theme.lookup_by_gicon(gicon, size, 0)
        if found is None:
            print("error: %d no icon for %s" % (size, gicon.to_string()))
            ok = False
            continue
        path = found.get_filename() or ""
        if any(name in path for name in FALLBACK_ICONS):
            print("error: %d the fallback %s" % (size, path))
            ok = False
            continue
        # One of the machine's own themes must not stand in for the files
        # under test.
        if not path.startswith(icons_dir.rstrip("/") + "/"):
            print("error: %d %s is not under %s" % (size, path, icons_dir))
            ok = False
            continue
        try:
            pixbuf = found.load_icon()
        except GLib.Error as error:
            print("error: %d %s: %s" % (size, path, error.message))
            ok = False
            continue
        print("%d %s %d %d" % (size, path, pixbuf.get_width(), pixbuf.get_height()))
    return ok


def main(argv):
    if len(argv) >= 3 and argv[1] == "pixels":
        return 0 if pixels(argv[2:]) else 1
    if len(argv) >= 5 and argv[1] == "theme":
        try:
            sizes = [int(size) for size in argv[4:]]
        except ValueError:
            sizes = []
        if sizes and all(size > 0 for size in sizes):
            return 0 if theme(argv[2], argv[3], sizes) else 1
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
