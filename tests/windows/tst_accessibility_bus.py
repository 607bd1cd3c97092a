#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader gets from the editor, read through the desktop's
accessibility bus as a screen reader reads it.

Runs in a session bus of its own (dbus-run-session) and an X server of its
own (scripts/xserver-run):

    tst_accessibility_bus.py EDITOR SAMPLE

It starts the accessibility bus (at-spi-bus-launcher; the bus starts its
registry), writes tarvik-sample's made-up catalogue and saved games into a
home of its own, starts the editor on a saved game with dead units and reads
the tree with pyatspi: the main window's fields, lists and toolbar buttons,
then the chooser, Find Unit and the setup dialog, each opened through the bus
by an action, as a screen reader user would open them. Every wait polls the
tree, bounded in time, so a slow machine (or a sanitizer build) only waits
longer. Prints every fault found and exits 1 when there was one.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import traceback

# Bounds of the waits, in seconds: for the buses and the editor to come up,
# and for the tree to show what an action has done.
START_WAIT = float(os.environ.get("TARVIK_BUS_START_WAIT", "120"))
WAIT = float(os.environ.get("TARVIK_BUS_WAIT", "60"))

# The settings the editor starts with: the catalogue and the largest values
# of the fields.
MAX_VALUES = {"Exp": 599, "Str": 15, "Fuel": 255, "Ammo": 255, "Ent": 8}

faults = []


def fault(text):
    faults.append(text)
    print("FAIL: " + text, flush=True)


def check(condition, text):
    if not condition:
        fault(text)
    return condition


def wait_for(what, probe, limit=WAIT):
    """Polls probe() until it gives something other than None or False;
    errors of a tree that is changing under the reader count as not yet."""
    deadline = time.monotonic() + limit
    last_error = None
    while True:
        try:
            result = probe()
            if result is not None and result is not False:
                return result
        except Exception as e:  # a stale object, a call that timed out
            last_error = e
        if time.monotonic() > deadline:
            raise TimeoutError("waited %.0f s for %s%s" % (limit, what,
                               " (last error: %s)" % last_error if last_error else ""))
        time.sleep(0.1)


def write_home(home, sample):
    subprocess.run([sample, os.path.join(home, "sample")], check=True, stdout=subprocess.DEVNULL)
    config = os.path.join(home, "config", "tarvik-editor")
    os.makedirs(config)
    os.makedirs(os.path.join(home, "data"))
    lines = ["[Main]", "PanzEquip=" + os.path.join(home, "sample", "Panzequp.eqp"),
             "SaveDir=" + os.path.join(home, "sample")]
    lines += ["%s=%d" % kv for kv in MAX_VALUES.items()]
    lines += ["Moved=0", "Relative=0"]
    with open(os.path.join(config, "VELDOR.INI"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


def session_bus_has(name):
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), None,
                          Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


# --------------------------------------------------------------- the tree

def children(acc):
    out = []
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is not None:
            out.append(c)
    return out


def walk(acc):
    yield acc
    for c in children(acc):
        yield from walk(c)


def find(acc, role, name=None):
    for a in walk(acc):
        if a.getRoleName() == role and (name is None or a.name == name):
            return a
    return None


def states(acc):
    import pyatspi
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def action_index(acc, name):
    try:
        actions = acc.queryAction()
    except NotImplementedError:
        return -1
    for i in range(actions.nActions):
        if actions.getName(i) == name:
            return i
    return -1


def press(acc):
    """Does the accessible's press action, as a screen reader does, and
    waits for the call to return."""
    i = action_index(acc, "Press")
    if not check(i >= 0, "%s %r has no press action" % (acc.getRoleName(), acc.name)):
        return False
    try:
        return acc.queryAction().doAction(i)
    except Exception as e:  # no reply: the command ran inside the call
        fault("the press of %s %r did not return: %s" % (acc.getRoleName(), acc.name, e))
        return False


_a11y_bus = []


def press_without_waiting(acc):
    """Sends the press action without waiting for its reply. A menu item's
    command runs inside the call (Qt's menus do so), and a modal dialog it
    opens keeps the reply back until the dialog closes."""
    from gi.repository import Gio, GLib
    i = action_index(acc, "Press")
    if not check(i >= 0, "%s %r has no press action" % (acc.getRoleName(), acc.name)):
        return
    if not _a11y_bus:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                    GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        _a11y_bus.append(Gio.DBusConnection.new_for_address_sync(address, flags, None, None))
    message = Gio.DBusMessage.new_method_call(acc.app.bus_name, acc.path, "org.a11y.atspi.Action", "DoAction")
    message.set_body(GLib.Variant("(i)", (i,)))
    message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    _a11y_bus[0].send_message(message, Gio.DBusSendMessageFlags.NONE)
    _a11y_bus[0].flush_sync(None)


class Editor:
    """The editor as a process and as an application on the bus."""

    def __init__(self, program, home, args, config="config"):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   XDG_CONFIG_HOME=os.path.join(home, config),
                   XDG_DATA_HOME=os.path.join(home, "data"), LANGUAGE="C")
        self.process = subprocess.Popen([program] + args, env=env)

    def application(self):
        import pyatspi
        from gi.repository import Atspi

        def probe():
            desktop = pyatspi.Registry.getDesktop(0)
            Atspi.Accessible.clear_cache(desktop)
            for app in children(desktop):
                if app.get_process_id() == self.process.pid:
                    return app
            if self.process.poll() is not None:
                raise SystemExit("the editor ended (%d) before it showed on the bus" % self.process.returncode)
            return None
        self.app = wait_for("the editor on the accessibility bus", probe, START_WAIT)
        return self.app

    def window(self, role, name_start, showing=True, limit=WAIT):
        """The editor's top-level window of this role whose name begins so,
        once it is showing (or once none is, when showing is False)."""
        from gi.repository import Atspi

        def matches():
            Atspi.Accessible.clear_cache(self.app)
            return [w for w in children(self.app) if w.getRoleName() == role and w.name.startswith(name_start)
                    and "showing" in states(w)]
        if showing:
            return wait_for("%s %r" % (role, name_start), lambda: (matches() or [None])[0], limit)
        return wait_for("%s %r to close" % (role, name_start), lambda: not matches(), limit)

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# --------------------------------------------------------------- the checks

# The numeric fields of the main window: name, (Min, Max). The ranges are
# the fields' own, whatever the settings' largest values for Max Unit.
UNIT_FIELDS = [("Strength", (0, 30)), ("Experience", (0, 599)), ("Entrench.", (0, 8)), ("Fuel", (0, 255)),
               ("Ammo", (0, 255)), ("X-Coord.", (0, 255)), ("Y-Coord.", (0, 255))]
PRESTIGE_FIELDS = [("Allied prestige", 511), ("Axis prestige", 683)]  # save03.sav
TOOLBAR = ["Open file", "Save file", "Max current unit", "Max all units in current list",
           "Kill current unit", "Undo last change", "Exit"]
# The chooser's grid: its rows' labels.
GRID_LABELS = ["MVT", "SPT", "FUEL", "AMM", "INT", "RNG", "SA", "HA", "AA", "NA", "GD", "AD", "CD", "TT"]


def number_in(text):
    digits = "".join(c for c in text if c.isdigit() or c == "-")
    return int(digits) if digits not in ("", "-") else None


def check_numeric_field(window, name, expected_range=None, expected_value=None):
    field = find(window, "text", name)
    if not check(field is not None, "no text field named %r" % name):
        return None
    s = states(field)
    check("editable" in s and "read only" not in s, "%r is not an editable field: %s" % (name, sorted(s)))
    check("focusable" in s, "%r cannot take the focus" % name)
    shown = text_of(field)
    try:
        value = field.queryValue()
    except NotImplementedError:
        fault("%r has no value interface" % name)
        return field
    check(value.currentValue == number_in(shown),
          "%r: value %s, but the field shows %r" % (name, value.currentValue, shown))
    if expected_value is not None:
        check(value.currentValue == expected_value, "%r: value %s, not %s" % (name, value.currentValue, expected_value))
    low, high = value.minimumValue, value.maximumValue
    check(low <= value.currentValue <= high, "%r: value %s outside %s..%s" % (name, value.currentValue, low, high))
    if expected_range is not None:
        check((low, high) == expected_range, "%r: range %s..%s, not %s..%s" % ((name, low, high) + expected_range))
    check(str(int(high)) in field.description,
          "%r: the description %r does not give the largest value %d" % (name, field.description, high))
    return field


def check_main_window(editor, window):
    for name, expected in UNIT_FIELDS:
        check_numeric_field(window, name, expected_range=expected)
    for name, value in PRESTIGE_FIELDS:
        check_numeric_field(window, name, expected_range=(0, 65535), expected_value=value)
    check(find(window, "text", "Prestige") is None, "a field is still named just \"Prestige\"")

    for name, shown in (("Class of Unit", "Marsh Rifles"), ("Transport", "Mule Truck")):
        box = find(window, "text", name)
        if check(box is not None, "no text box named %r" % name):
            check("read only" in states(box) and "editable" not in states(box),
                  "%r is not read-only text: %s" % (name, sorted(states(box))))
            check(text_of(box) == shown, "%r shows %r, not %r" % (name, text_of(box), shown))

    # The side lists, with the dead units said to be dead (save03.sav:
    # "Heron Patrol" dead, "heron patrol" of the other side alive).
    expected_dead = {"Allied units": {"Heron Patrol", "Sabre Escort"},
                     "Axis units": {"Raven Recon", "Cloud Bomber Grp"}}
    for name, dead in expected_dead.items():
        lst = find(window, "list", name)
        if not check(lst is not None, "no list named %r" % name):
            continue
        entries = [c.name for c in children(lst) if c.getRoleName() == "list item"]
        said_dead = {e[:-len(", dead")] for e in entries if e.endswith(", dead")}
        check(said_dead == dead, "%r says these are dead: %s, not %s" % (name, sorted(said_dead), sorted(dead)))
        check(len(entries) > len(dead), "%r has only %d entries" % (name, len(entries)))
    axis = find(window, "list", "Axis units")
    if axis is not None:
        names = [c.name for c in children(axis)]
        check("heron patrol" in names, "the living \"heron patrol\" is not read as alive: %s" % names)

    # The toolbar: push buttons named by their hints, each with a press action.
    toolbar = find(window, "tool bar", "Toolbar")
    if not check(toolbar is not None, "the main window has no tool bar \"Toolbar\""):
        toolbar = window
    buttons = {b.name: b for b in walk(toolbar) if b.getRoleName() == "push button"}
    for name in TOOLBAR:
        b = buttons.get(name)
        if check(b is not None, "no push button named %r (push buttons: %s)" % (name, sorted(buttons))):
            check(action_index(b, "Press") >= 0, "the button %r has no press action" % name)


def check_value_is_set_through_the_bus(editor, window):
    """A screen reader sets a field's value: a number in range is taken as a
    typed one (the saved game becomes unsaved), one outside is refused."""
    from gi.repository import Atspi
    fuel = find(window, "text", "Fuel")
    value = fuel.queryValue()
    before = value.currentValue
    target = 42 if before != 42 else 43
    value.currentValue = target

    def shown():
        Atspi.Accessible.clear_cache(fuel)
        return number_in(text_of(fuel)) == target and fuel.queryValue().currentValue == target
    try:
        wait_for("Fuel to show %d" % target, shown)
    except TimeoutError as e:
        fault(str(e))
    try:
        wait_for("the caption to say the game is unsaved",
                 lambda: editor.window("frame", "Tarvik Editor").name.endswith(" *"))
    except TimeoutError as e:
        fault(str(e))
    value.currentValue = MAX_VALUES["Fuel"] + 1
    time.sleep(0.5)  # nothing is to come; give a wrong change a moment to show
    Atspi.Accessible.clear_cache(fuel)
    check(fuel.queryValue().currentValue == target and number_in(text_of(fuel)) == target,
          "a Fuel value above the largest was taken: %r" % text_of(fuel))


def check_toolbar_press(editor, window):
    """The toolbar's Open file, pressed through the bus, opens the file
    dialog once the call has returned."""
    button = find(window, "push button", "Open file")
    if button is None:
        return  # told by check_main_window
    press(button)
    dialog = editor.window("dialog", "")
    cancel = find(dialog, "push button", "Cancel")
    if check(cancel is not None, "the file dialog %r has no Cancel button" % dialog.name):
        press(cancel)
        editor.window("dialog", "", showing=False)


def check_chooser(editor, window):
    change = find(window, "push button", "Change Class")
    if not check(change is not None, "no push button \"Change Class\""):
        return
    press(change)
    dialog = editor.window("dialog", "Tarvik Units")
    check(find(dialog, "panel", "Unit types") is not None, "the chooser has no group \"Unit types\"")
    check(find(dialog, "radio button", "Tank") is not None, "the chooser has no radio button \"Tank\"")

    grid = find(dialog, "table", "Values of the entry")
    if check(grid is not None, "the chooser has no table \"Values of the entry\""):
        t = grid.queryTable()
        check((t.nRows, t.nColumns) == (len(GRID_LABELS), 2), "the grid is %d x %d" % (t.nRows, t.nColumns))
        for row, label in enumerate(GRID_LABELS[:t.nRows]):
            header = t.getRowHeader(row)
            check(header is not None and header.name == label,
                  "row %d of the grid: header %r, not %r" % (row, header.name if header else None, label))
            check(t.getAccessibleAt(row, 0).name == label, "row %d of the grid does not show %r" % (row, label))
        value_header = t.getColumnHeader(1)
        check(value_header is not None and value_header.name == "Value",
              "the grid's value column is headed %r" % (value_header.name if value_header else None))
        # "Marsh Rifles", the unit's class, is the entry highlighted: its
        # movement is the first value.
        check(number_in(t.getAccessibleAt(0, 1).name) is not None,
              "the grid's MVT value is %r" % t.getAccessibleAt(0, 1).name)
    entries = find(dialog, "table", "Entries of the unit type")
    if check(entries is not None, "the chooser has no table \"Entries of the unit type\""):
        t = entries.queryTable()
        names = [t.getAccessibleAt(r, 0).name for r in range(t.nRows)]
        check("Marsh Rifles" in names, "the chooser's entries: %s" % names[:10])
        header = t.getColumnHeader(0)
        check(header is not None and header.name == "Name",
              "the entries' column is headed %r" % (header.name if header else None))

    cancel = find(dialog, "push button", "Cancel")
    press(cancel)
    editor.window("dialog", "Tarvik Units", showing=False)


def open_by_menu(window, item_name):
    item = find(window, "menu item", item_name)
    if check(item is not None, "no menu item %r" % item_name):
        press_without_waiting(item)
        return True
    return False


def check_find(editor, window):
    if not open_by_menu(window, "Find Unit..."):
        return
    dialog = editor.window("dialog", "Find Unit")
    field = find(dialog, "text", "Find unit")
    if check(field is not None, "Find Unit has no text field \"Find unit\""):
        check("editable" in states(field), "the field \"Find unit\" is not editable")
    found = find(dialog, "list", "Units found")
    if check(found is not None, "Find Unit has no list \"Units found\""):
        names = [c.name for c in children(found)]
        check(any("Heron Patrol" in n for n in names), "Find Unit lists %s" % names[:5])
    # Find Unit has no buttons: Esc closes it, as the keyboard user does.
    from gi.repository import Atspi
    wait_for("Find Unit to be active", lambda: "active" in states(dialog))
    Atspi.generate_keyboard_event(0xff1b, None, Atspi.KeySynthType.SYM)  # XK_Escape
    editor.window("dialog", "Find Unit", showing=False)


def check_setup(editor, window, home):
    if not open_by_menu(window, "Equipment File..."):
        return
    dialog = editor.window("dialog", "Tarvik Editor Setup")
    field = find(dialog, "text", "Location of Panzequp.eqp")
    if check(field is not None, "the setup dialog has no text field \"Location of Panzequp.eqp\""):
        check("editable" in states(field), "the setup's path field is not editable")
        path = os.path.join(home, "sample", "Panzequp.eqp")
        check(text_of(field) == path, "the setup's path field shows %r, not %r" % (text_of(field), path))
    check(find(dialog, "push button", "Browse") is not None, "the setup dialog has no Browse button")
    press(find(dialog, "push button", "Cancel"))
    editor.window("dialog", "Tarvik Editor Setup", showing=False)


def check_preferences(editor, window):
    """Preferences' fields of the largest values, read with their values
    (the settings') and their ranges."""
    if not open_by_menu(window, "Preferences..."):
        return
    dialog = editor.window("dialog", "Preferences")
    for name, key, high in (("Experience", "Exp", 599), ("Strength", "Str", 30), ("Fuel", "Fuel", 255),
                            ("Ammo", "Ammo", 255), ("Entrenchment", "Ent", 8)):
        field = find(dialog, "text", name)
        if not check(field is not None, "Preferences has no field %r" % name):
            continue
        try:
            value = field.queryValue()
        except NotImplementedError:
            fault("Preferences' %r has no value interface" % name)
            continue
        check((value.currentValue, value.minimumValue, value.maximumValue) == (MAX_VALUES[key], 0, high),
              "Preferences' %r: %s in %s..%s, not %s in 0..%s" % (
                  name, value.currentValue, value.minimumValue, value.maximumValue, MAX_VALUES[key], high))
    press(find(dialog, "push button", "Cancel"))
    editor.window("dialog", "Preferences", showing=False)


def check_first_start(editor_program, home):
    """The first start, without settings, asks for the catalogue in the
    setup dialog; a screen reader user fills in the path through the bus and
    presses OK, and the main window comes."""
    editor = Editor(editor_program, home, [], config="first-start-config")
    try:
        editor.application()
        dialog = editor.window("dialog", "Tarvik Editor Setup", limit=START_WAIT)
        field = find(dialog, "text", "Location of Panzequp.eqp")
        if not check(field is not None, "the first start's setup has no field \"Location of Panzequp.eqp\""):
            return
        check("focused" in states(field), "the setup's path field does not have the focus")
        check(text_of(field) == "", "the first start's path field shows %r" % text_of(field))
        check(find(dialog, "label", "Please enter location of Panzequp.eqp:") is not None,
              "the setup dialog does not show its question")
        path = os.path.join(home, "sample", "Panzequp.eqp")
        check(field.queryEditableText().setTextContents(path), "the path could not be set through the bus")
        wait_for("the path in the field", lambda: text_of(field) == path)
        press(find(dialog, "push button", "OK"))
        editor.window("frame", "Tarvik Editor", limit=START_WAIT)
        settings = os.path.join(home, "first-start-config", "tarvik-editor", "VELDOR.INI")
        written = wait_for("the settings file", lambda: os.path.exists(settings) and open(settings, "rb").read())
        check(("PanzEquip=" + path).encode() in written, "the settings do not name the catalogue: %r" % written)
    finally:
        editor.end()


# The views opened from the menus, and the role of the top-level window or
# panel each shows in.
VIEWS = [("Batch Edit...", "dialog", "Batch Edit"), ("Check Saved Game...", "dialog", "Check Saved Game"),
         ("Restore Backup...", "dialog", "Restore Backup"), ("Review Changes...", "dialog", "Review Changes"),
         ("History", "filler", "History"), ("Units Table", "filler", "Units Table")]
LISTS = {"list", "table", "tree", "tree table"}


def check_views_name_their_lists(editor, window):
    """Every list, table and tree of the views has a name to be read by."""
    from gi.repository import Atspi
    for item, role, title in VIEWS:
        if not open_by_menu(window, item):
            continue

        def shown():
            Atspi.Accessible.clear_cache(editor.app)
            for a in walk(editor.app):
                if a.getRoleName() == role and a.name == title and "showing" in states(a):
                    return a
            return None
        view = wait_for("the view %r" % title, shown)
        wait_for("the lists of %r" % title, lambda: any(a.getRoleName() in LISTS for a in walk(view)))
        for a in walk(view):
            if a.getRoleName() in LISTS and "showing" in states(a):
                check(a.name.strip() != "", "an unnamed %s in %r" % (a.getRoleName(), title))
        if role == "dialog":
            wait_for("%r to be active" % title, lambda: "active" in states(view))
            Atspi.generate_keyboard_event(0xff1b, None, Atspi.KeySynthType.SYM)  # XK_Escape
            editor.window("dialog", title, showing=False)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: tst_accessibility_bus.py EDITOR SAMPLE")
    editor_program, sample = sys.argv[1:]
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS", "").startswith(("unix:", "tcp:")):
        sys.exit("no session bus of its own: run under dbus-run-session")
    with tempfile.TemporaryDirectory() as home:
        write_home(home, sample)
        os.environ["GSETTINGS_BACKEND"] = "memory"
        with open(os.path.join(home, "bus.log"), "wb") as log:
            launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                        stdout=log, stderr=subprocess.STDOUT)
            editor = None
            try:
                wait_for("the accessibility bus", lambda: session_bus_has("org.a11y.Bus"), START_WAIT)
                import gi
                gi.require_version("Atspi", "2.0")
                from gi.repository import Atspi
                # Calls into a loaded machine's sanitizer build can take seconds.
                Atspi.set_timeout(int(WAIT * 1000), int(START_WAIT * 1000))
                editor = Editor(editor_program, home, [os.path.join(home, "sample", "save03.sav")])
                editor.application()
                window = editor.window("frame", "Tarvik Editor  [save03.sav]", limit=START_WAIT)
                # The lists are filled once the game is read.
                wait_for("the side lists' entries",
                         lambda: (lambda l: l is not None and l.childCount > 0)(find(window, "list", "Allied units")))
                # Each part goes on after a fault of the one before; the
                # dialogs are closed again by each.
                for part in (lambda: check_main_window(editor, window),
                             lambda: check_toolbar_press(editor, window),
                             lambda: check_chooser(editor, window),
                             lambda: check_find(editor, window),
                             lambda: check_setup(editor, window, home),
                             lambda: check_preferences(editor, window),
                             lambda: check_value_is_set_through_the_bus(editor, window),
                             lambda: check_views_name_their_lists(editor, window)):
                    try:
                        part()
                    except TimeoutError as e:
                        fault(str(e))
                    except Exception:
                        fault(traceback.format_exc())
                editor.end()
                check_first_start(editor_program, home)
            except TimeoutError as e:
                fault(str(e))
            finally:
                if editor is not None:
                    editor.end()
                launcher.terminate()
                try:
                    launcher.wait(30)
                except subprocess.TimeoutExpired:
                    launcher.kill()
                    launcher.wait()
        if faults:
            with open(os.path.join(home, "bus.log"), "rb") as log:
                sys.stderr.write(log.read().decode(errors="replace"))
    if faults:
        print("%d fault(s)" % len(faults))
        return 1
    print("the accessibility tree reads as it should")
    return 0


if __name__ == "__main__":
    sys.exit(main())
