// GNOME Shell 43 answers org.gnome.Shell.Eval only in its unsafe mode, and
// has no command-line switch for it (Looking Glass flips it by hand). The
// checks run the shell nested on a private display, on private buses and in
// a private home, and turn the mode on from here; the file `eval-ready` in
// the home tells them the shell has loaded this extension and will answer.
/* exported init, enable, disable */
const {GLib} = imports.gi;

function init() {}

function enable() {
    global.context.unsafe_mode = true;
    GLib.file_set_contents(`${GLib.get_home_dir()}/eval-ready`, 'yes\n');
}

function disable() {
    global.context.unsafe_mode = false;
}
