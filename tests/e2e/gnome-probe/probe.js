// Tells the end-to-end tests what GNOME Shell shows, on the session bus as
// org.christmaspegs.Probe: where every window is and in what state, the
// work area, where the desktop's pointer is and what is under it, whether
// the shell is still starting up and whether the overview is open;
// activates a window as a click in the dash would; and gives out the
// activation token the shell hands a program it starts from the dash.
//
// The body of the extension, for every GNOME Shell: the tests put the
// shell's own way of loading it around it (imports before 45, an ES module
// from 45 on; see desktops.py), which gives it Gio, Meta and Main.

const INTERFACE = `<node>
  <interface name="org.christmaspegs.Probe">
    <method name="Look"><arg type="s" direction="out"/></method>
    <method name="Activate"><arg type="s" name="wmClass" direction="in"/><arg type="b" direction="out"/></method>
    <method name="LaunchToken"><arg type="s" direction="out"/></method>
  </interface>
</node>`;

function windows() {
    const actors = global.get_window_actors ? global.get_window_actors() : global.compositor.get_window_actors();
    return actors.map(actor => actor.meta_window)
        .filter(w => w.get_window_type() === Meta.WindowType.NORMAL);
}

// An actor told for the record: its class, name and place and size, then
// those it lies in, up to the window it belongs to or the stage.
function describe(actor) {
    const chain = [];
    for (let a = actor; a && a !== global.stage; a = a.get_parent()) {
        if (a.meta_window) {
            chain.push(`window of ${a.meta_window.get_wm_class()}`);
            break;
        }
        const [x, y] = a.get_transformed_position();
        const [width, height] = a.get_transformed_size();
        chain.push(`${a.constructor.name}${a.name ? ` ${a.name}` : ''} ${width}x${height}+${x}+${y}`);
    }
    return chain.length > 0 ? chain.join(' in ') : null;
}

class Probe {
    Look() {
        const [x, y] = global.get_pointer();
        const grab = global.stage.get_grab_actor ? global.stage.get_grab_actor() : null;
        const area = Main.layoutManager.getWorkAreaForMonitor(Main.layoutManager.primaryIndex);
        const focus = global.display.get_focus_window();
        return JSON.stringify({
            pointer: [x, y],
            overview: Main.overview.visible,
            // What takes the pointer's events: the reactive actor under it,
            // the actor holding a grab of the shell's, how many modal grabs.
            pointerOver: describe(global.stage.get_actor_at_pos(1 /* Clutter.PickMode.REACTIVE */, x, y)),
            grab: describe(grab),
            modal: Main.modalCount,
            // Until the start-up animation is over, a cover lies over the screen.
            startingUp: Main.layoutManager._startingUp,
            workArea: [area.x, area.y, area.width, area.height],
            windows: windows().map(w => {
                const frame = w.get_frame_rect();
                const buffer = w.get_buffer_rect();
                return {
                    wmClass: w.get_wm_class(), title: w.get_title(),
                    x11: w.get_client_type() === Meta.WindowClientType.X11,
                    frame: [frame.x, frame.y, frame.width, frame.height],
                    buffer: [buffer.x, buffer.y, buffer.width, buffer.height],
                    minimized: w.minimized, fullscreen: w.is_fullscreen(), focus: w === focus,
                };
            }),
        });
    }

    Activate(wmClass) {
        const window = windows().find(w => w.get_wm_class() === wmClass);
        if (window)
            window.activate(global.get_current_time());
        return window !== undefined;
    }

    LaunchToken() {
        const app = Gio.AppInfo.create_from_commandline('christmas-pegs', 'Christmas Pegs',
            Gio.AppInfoCreateFlags.SUPPORTS_STARTUP_NOTIFICATION);
        // Now, as a click on the dash would be: after the player's last key.
        const now = global.display.get_current_time_roundtrip();
        const context = global.create_app_launch_context(now, -1);
        return context.get_startup_notify_id(app, []) || '';
    }
}

class ProbeService {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE, new Probe());
        this._object.export(Gio.DBus.session, '/org/christmaspegs/Probe');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.christmaspegs.Probe',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
    }
}
