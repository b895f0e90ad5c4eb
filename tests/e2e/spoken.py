#!/usr/bin/env python3
"""What a screen reader is told by the real window, read on the AT-SPI bus as Orca reads it.

Starts ter_pick on a small classifier of its own and drives it as a user would (keys through
xdotool, buttons and check boxes through their accessible actions), listening for the events
a screen reader speaks unprompted. After every step that rebuilds the list or searches it,
the last focus event (focus:, object:state-changed:focused or
object:active-descendant-changed) must name the selected row; a status text must come as a
notification that is shown (object:state-changed:showing on an object of role notification)
or as an announcement (object:announcement).

Usage: spoken.py path/to/ter_pick   (in a session with a display, a window manager and the
accessibility bus; run_spoken.sh sets that up). Prints PASS/FAIL lines and ends with status
1 when any step failed. Every wait is bounded.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

QUIET_S = 0.7     # no event for this long: the step's events are in
STEP_BOUND_S = 15  # no step waits longer


def cp1251_line(code, name, tail=""):
    name = name.encode("cp1251")
    return code.encode() + name + b" " * max(0, 40 - len(name)) + tail.encode("cp1251") + b"\r\n"


def make_fixture():
    work = tempfile.mkdtemp(prefix="spoken-")
    lines = [
        ("46000000000000", "Московская область", ""),
        ("46202000000000", "Волоколамский район", " р-н"),
        ("46202804004000", "д Александровка", ""),
        ("46202501000000", "г Волоколамск", ""),
        ("46204000000000", "Воскресенский район", " р-н"),
        ("46204501000000", "г Воскресенск", ""),
        ("45000000000000", "Город Москва", ""),
    ]
    with open(os.path.join(work, "okato.spr"), "wb") as f:
        for line in lines:
            f.write(cp1251_line(*line))
    with open(os.path.join(work, "ter_pick.ini"), "wb") as f:
        f.write(b"[PATH]\r\nSP=" + work.encode() + b"\r\n[SAVE]\r\nREGION=\r\n")
    return work


class Recorder:
    """The events of interest as they come, each with what its source was at that moment."""

    def __init__(self):
        self.events = []
        self.last_time = time.monotonic()

    def __call__(self, event):
        try:
            source = event.source
            role = source.getRoleName()
            name = source.name
            if event.type.startswith("object:active-descendant-changed") and event.any_data:
                role = event.any_data.getRoleName()
                name = event.any_data.name
            elif event.type.startswith("object:announcement"):
                name = str(event.any_data)
            app = source.getApplication().name if source.getApplication() else ""
        except Exception:  # a source that went away meanwhile
            return
        if app != "ter_pick":
            return
        self.events.append((event.type, event.detail1, role, name))
        self.last_time = time.monotonic()

    def since(self, start):
        return self.events[start:]


# The role names of the AT-SPI libraries differ between releases: Debian 13's says "button"
# where Debian 12's says "push button".
ROLE_ALIASES = {"push button": {"push button", "button"}}


def find(root, role, name=None, depth=0):
    """The first object under root (depth first) of the role and, when given, the name."""
    if root is None or depth > 12:
        return None
    try:
        if root.getRoleName() in ROLE_ALIASES.get(role, {role}) and (name is None or root.name == name):
            return root
        for i in range(root.childCount):
            found = find(root.getChildAtIndex(i), role, name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def tree(root, depth=0):
    """The objects under root, a line each: what a failure shows of the window."""
    if root is None or depth > 6:
        return ""
    try:
        lines = "  " * depth + f"{root.getRoleName()} {root.name!r}\n"
        for i in range(root.childCount):
            lines += tree(root.getChildAtIndex(i), depth + 1)
    except Exception:
        return ""
    return lines


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "ter_pick":
            return app
    return None


def selected_row(listbox):
    """The name of the one selected row, or None."""
    selected = []
    for i in range(listbox.childCount):
        row = listbox.getChildAtIndex(i)
        if row is not None and row.getState().contains(pyatspi.STATE_SELECTED):
            selected.append(row.name)
    return selected[0] if len(selected) == 1 else None


def last_focus(events):
    """The last event that moves a screen reader's focus: to its source, or for an
    active-descendant change to the descendant."""
    focus = [e for e in events
             if e[0] == "focus:" or e[0].startswith("object:active-descendant-changed")
             or (e[0].startswith("object:state-changed:focused") and e[1] == 1)]
    return focus[-1] if focus else None


def shown_texts(events):
    """The texts of notifications shown and of announcements, in order."""
    return [e[3] for e in events
            if (e[0].startswith("object:state-changed:showing") and e[1] == 1 and e[2] == "notification")
            or e[0].startswith("object:announcement")]


def show_events(what, events):
    """With SPOKEN_EVENTS set, every event of a step: what the notes on a run are made from."""
    if os.environ.get("SPOKEN_EVENTS"):
        print(f"  events of '{what}':")
        for event in events:
            print(f"    {event[0]} {event[1]} {event[2]} {event[3]!r}")


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=False, timeout=10)


def press(obj):
    obj.queryAction().doAction(0)


def fail(results, what):
    print("FAIL: " + what, flush=True)
    results["failures"].append(what)


def scenario(program, results):
    """Yields after each action; the driver resumes it once the events have settled."""
    work = make_fixture()
    results["work"] = work
    proc = subprocess.Popen([program, "46"], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    results["proc"] = proc
    yield ("wait_app",)
    app = application()
    frame = app.getChildAtIndex(0) if app is not None and app.childCount else None
    listbox = find(frame, "list", "Список объектов")
    edit = find(frame, "text", "Текст для поиска")
    district = find(frame, "combo box", "Район")
    filter_box = find(frame, "check box", "фильтр")
    order_box = find(frame, "check box", "сортировка по коду")
    find_button = find(frame, "push button", "Найти")
    continue_button = find(frame, "push button", "Продолжить")
    missing = [n for n, o in [("frame", frame), ("LB", listbox), ("EP", edit), ("CBray", district),
                              ("CBfil", filter_box), ("CBsort", order_box), ("Bp", find_button),
                              ("Bpp", continue_button)] if o is None]
    if missing:
        fail(results, "controls not found on the bus: " + " ".join(missing) + "\n" + tree(app))
        return

    def row_spoken(what, start=None):
        start = len(recorder.events) if start is None else start
        yield ("settle",)
        events = recorder.since(start)
        show_events(what, events)
        row = selected_row(listbox)
        last = last_focus(events)
        ok = row is not None and last is not None and last[2] == "list item" and last[3] == row
        report(ok, what, f"selected row {row!r}; last focus event {last}")

    def status_spoken(what, text):
        start = len(recorder.events)
        yield ("settle",)
        show_events(what, recorder.since(start))
        texts = shown_texts(recorder.since(start))
        report(texts[-1:] == [text], what, f"shown or announced: {texts}")

    def report(ok, what, detail):
        if ok:
            print("PASS: " + what, flush=True)
        else:
            fail(results, what + "\n  " + detail)

    recorder = results["recorder"]

    # The start: the activation's rebuild, every event since the program started.
    yield from row_spoken("the start speaks the first row", 0)

    # Another district picked with the keyboard in the district box, which the Tab key
    # reaches from the edit (a combo box takes no focus through its accessible object).
    edit.queryComponent().grabFocus()
    yield ("settle",)
    for _ in range(12):
        if district.getState().contains(pyatspi.STATE_FOCUSED):
            break
        key("Tab")
        yield ("settle",)
    if not district.getState().contains(pyatspi.STATE_FOCUSED):
        fail(results, "the district box cannot be focused by Tab from the edit")
        return
    key("Down")
    yield from row_spoken("a district change speaks the first row")

    # The filter on, from the edit.
    edit.queryEditableText().setTextContents("Волок")
    edit.queryComponent().grabFocus()
    yield ("settle",)
    press(filter_box)
    yield from row_spoken("the filter speaks the first row")
    edit.queryComponent().grabFocus()
    yield ("settle",)
    press(filter_box)
    yield from row_spoken("the filter off speaks the first row")

    # The order.
    edit.queryComponent().grabFocus()
    yield ("settle",)
    press(order_box)
    yield from row_spoken("the code order speaks the first row")

    # Find by Enter in the edit, then Continue.
    edit.queryEditableText().setTextContents("Волокол")
    edit.queryComponent().grabFocus()
    yield ("settle",)
    key("Return")
    yield from row_spoken("Find speaks the row found")
    edit.queryComponent().grabFocus()
    yield ("settle",)
    press(continue_button)
    yield from row_spoken("Continue speaks the row found")

    # The outcomes without a match.
    press(continue_button)
    yield from status_spoken("the end of the list is spoken", "Достигнут конец списка!")
    edit.queryEditableText().setTextContents("нет такого")
    press(find_button)
    yield from status_spoken("a text not found is spoken", "Строка не найдена!")
    press(find_button)
    yield from status_spoken("the same outcome again is spoken again", "Строка не найдена!")

    # The settings dialog's directory test, both ways.
    listbox.queryComponent().grabFocus()
    yield ("settle",)
    key("F2")
    yield ("settle",)
    test_button = find(app, "push button", "Проверить соединение")
    if test_button is None:
        report(False, "the settings dialog opens", "no dialog with its test button on the bus\n" + tree(app))
        return
    dialog = test_button.parent
    press(test_button)
    yield from status_spoken("a directory that holds the classifier is spoken", "Соединение установлено.")
    os.rename(os.path.join(work, "okato.spr"), os.path.join(work, "okato.away"))
    press(test_button)
    yield from status_spoken("a directory without it is spoken", "Ошибка соединения !!!")
    os.rename(os.path.join(work, "okato.away"), os.path.join(work, "okato.spr"))
    press(find(dialog, "push button", "Выход"))
    yield ("settle",)
    press(find(frame, "push button", "Выход"))
    yield ("exit",)


def main():
    program = os.path.abspath(sys.argv[1])
    recorder = Recorder()
    results = {"failures": [], "recorder": recorder, "proc": None}
    for event_type in ("focus:", "object:state-changed:focused", "object:state-changed:showing",
                       "object:active-descendant-changed", "object:announcement"):
        pyatspi.Registry.registerEventListener(recorder, event_type)
    # Not recorded, but listened to as Orca listens: the toolkit sends name changes only to
    # a listener, and the client's cache of names stays up to date only with them.
    pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change:accessible-name")

    steps = scenario(program, results)
    state = {"waiting": None, "since": time.monotonic()}

    def advance():
        try:
            state["waiting"] = next(steps)
        except StopIteration:
            state["waiting"] = None
            pyatspi.Registry.stop()
            return
        except Exception as error:  # a step that could not be taken ends the run
            fail(results, f"a step failed: {error!r}")
            state["waiting"] = None
            pyatspi.Registry.stop()
            return
        state["since"] = time.monotonic()

    def tick():
        waiting = state["waiting"]
        elapsed = time.monotonic() - state["since"]
        if waiting is None:
            advance()
        elif elapsed > STEP_BOUND_S:
            fail(results, f"timed out waiting for {waiting[0]}")
            pyatspi.Registry.stop()
            return False
        elif waiting[0] == "wait_app":
            app = application()
            if app is not None and find(app, "list", "Список объектов") is not None and elapsed > 1:
                advance()
        elif waiting[0] == "settle":
            if time.monotonic() - recorder.last_time > QUIET_S and elapsed > QUIET_S:
                advance()
        elif waiting[0] == "exit":
            if results["proc"].poll() is not None:
                advance()
        return True

    GLib.timeout_add(100, tick)
    pyatspi.Registry.start()
    proc = results["proc"]
    if proc is not None and proc.poll() is None:
        proc.kill()
        fail(results, "the program did not end")
    if results.get("work"):
        shutil.rmtree(results["work"], ignore_errors=True)
    print(f"{len(results['failures'])} failed")
    return 1 if results["failures"] else 0


if __name__ == "__main__":
    sys.exit(main())
