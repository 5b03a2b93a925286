#!/usr/bin/python3
"""A screen reader's questions to the running calculator, through AT-SPI.

    accessibility_client.py PID
    accessibility_client.py --range PID START END   (one question, for the run itself)

Finds the program's application on the accessibility bus and checks, as a
screen reader meets it: the tree (a frame holding the three boxes and the
group "Функции" with its four buttons, nothing unnamed between, no
controller relations, the application not described by a path); every Text
question at every offset of a table of texts in a box; the text attributes as
one run; the boxes set through EditableText, "/" pressed through Action, the
result and its caret read back, and the result told as a notification; the
range extents of a long and a short text, each asked by a child process that
is killed when no answer comes in 1 s; EditableText answering False for what
it did not do (and doing nothing then), GetText clamping its range; the
failure box's icon named.
Every question has a time limit: one without an answer fails the run (the
program is then stuck, so the run stops there). Exits non-zero on a failure.
"""
import json
import os
import select
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The Text calls a screen reader makes (Orca's) are the ones libatspi calls old.
warnings.filterwarnings("ignore", category=DeprecationWarning)

ANSWER_TIMEOUT_MS = 3000  # for each question
APPEAR_TIMEOUT_S = 20
GEOMETRY_ANSWER_S = 1  # for a range's extents, asked by a child process
INT_MAX = 2**31 - 1
MAX_LENGTH = 32767  # a box's maximum length
FIRST_BOX = "Введите первое число :"

# Texts a box may hold: empty, signs, separators, exponents, spaces, letters,
# non-ASCII letters and a character outside the BMP.
TEXTS = ["", "7", "-", "-3", "-0.25", "3.5", "1,5", "abc", "10", "1.5E+20", "-1e-5",
         " 2 ", "3.5 + 1", "1..2", "Привет", "число 3,5", "x\U0001F600y"]

BOUNDARIES = {
    "char": Atspi.TextBoundaryType.CHAR,
    "word start": Atspi.TextBoundaryType.WORD_START,
    "word end": Atspi.TextBoundaryType.WORD_END,
    "sentence": Atspi.TextBoundaryType.SENTENCE_START,
    "line": Atspi.TextBoundaryType.LINE_START,
}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


class NoAnswer(Exception):
    pass


def ask(question, call, *args):
    """One question; a time-out ends the run, the program no longer answers."""
    try:
        return call(*args)
    except GLib.Error as error:
        if "timeout" in str(error).lower() or "timed out" in str(error).lower() or \
                "NoReply" in str(error):
            raise NoAnswer(f"no answer within {ANSWER_TIMEOUT_MS} ms to {question}") from error
        raise


def utf16(text):
    """Qt counts offsets in UTF-16 code units."""
    return len(text.encode("utf-16-le")) // 2


def find_application(pid):
    deadline = time.monotonic() + APPEAR_TIMEOUT_S
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                    return app
            except GLib.Error:
                pass
        time.sleep(0.2)
    raise SystemExit(f"FAIL: the program (pid {pid}) did not appear on the accessibility bus")


def children(obj):
    return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]


def walk(obj):
    yield obj
    for child in children(obj):
        yield from walk(child)


def describe(obj):
    return f"{obj.get_role_name()} '{obj.get_name()}'"


def check_tree(app):
    description = app.get_description()
    if "/" in description:
        fail(f"the application is described by a path: '{description}'")
    frames = children(app)
    if len(frames) != 1 or frames[0].get_role() != Atspi.Role.FRAME:
        fail(f"the application's one child should be a frame: {[describe(f) for f in frames]}")
    window = frames[0]
    if window.get_name() != "Калькулятор(Простой)":
        fail(f"the window is named '{window.get_name()}'")
    shape = [(c.get_role(), c.get_name()) for c in children(window)]
    expected = [(Atspi.Role.PANEL, "Функции"),
                (Atspi.Role.TEXT, "Введите первое число :"),
                (Atspi.Role.TEXT, "Введите второе число :"),
                (Atspi.Role.TEXT, "Результат")]
    if sorted(shape) != sorted(expected):
        fail(f"the window holds {[describe(c) for c in children(window)]}")
    for obj in walk(window):
        if obj.get_role() in (Atspi.Role.FILLER, Atspi.Role.UNKNOWN) or not obj.get_name():
            fail(f"an unnamed or filler level in the tree: {describe(obj)}")
        if obj is not window and obj.get_parent() is None:
            fail(f"{describe(obj)} has no parent")
        for relation in obj.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.CONTROLLER_FOR:
                fail(f"{describe(obj)} claims to control {relation.get_n_targets()} objects")
    group = next((c for c in children(window) if c.get_role() == Atspi.Role.PANEL), None)
    if group is None:
        fail("no group in the window")
        return
    buttons = {b.get_name(): b for b in children(group)}
    if sorted(buttons) != sorted(["Сложить", "Вычесть", "Умножить", "Разделить"]) or \
            any(b.get_role() != Atspi.Role.PUSH_BUTTON for b in buttons.values()):
        fail(f"the group holds {[describe(b) for b in children(group)]}")
    for button in buttons.values():
        parent = button.get_parent()
        if parent is None or parent.get_name() != "Функции" or \
                button.get_index_in_parent() != children(group).index(button):
            fail(f"{describe(button)} does not name the group as its parent")


def text_of(box):
    return get_text(box, 0, -1)


def get_text(box, start, end):
    """GetText, called on the Text interface by name: newer libatspi
    bindings (Debian 13 on) give Accessible a get_text() of its own, without
    offsets, which the interface's method call would reach instead."""
    return ask(f"GetText({start}, {end})", Atspi.Text.get_text, box, start, end)


def set_text(box, text):
    ask(f"SetTextContents('{text[:20]}')", box.get_editable_text_iface().set_text_contents, text)
    got = text_of(box)
    if got != text:
        fail(f"a box set through EditableText to '{text[:20]}' ({len(text)}) holds '{got[:20]}' ({len(got)})")


def check_range(text, what, offset, answer):
    """An answer's range lies in the text and its string is that part of it."""
    length = utf16(text)
    start, end, string = answer.start_offset, answer.end_offset, answer.content
    if string == "" and start == end:
        return True
    if not (0 <= start <= end <= length):
        fail(f"{what} at {offset} of '{text}': range {start}..{end} outside 0..{length}")
        return False
    units = text.encode("utf-16-le")
    part = units[2 * start:2 * end].decode("utf-16-le", errors="replace")
    if part != string:
        fail(f"{what} at {offset} of '{text}': '{string}' is not {start}..{end} ('{part}')")
        return False
    return True


def check_text_questions(box):
    text_iface = box.get_text_iface()
    for text in TEXTS:
        set_text(box, text)
        length = utf16(text)
        if ask("GetCharacterCount", text_iface.get_character_count) != length:
            fail(f"'{text}' counted as {text_iface.get_character_count()} characters")
        for offset in range(length + 1):
            for name, boundary in BOUNDARIES.items():
                for where, call in (("at", text_iface.get_text_at_offset),
                                    ("before", text_iface.get_text_before_offset),
                                    ("after", text_iface.get_text_after_offset)):
                    what = f"text {where} offset ({name})"
                    answer = ask(f"{what} {offset} of '{text}'", call, offset, boundary)
                    if check_range(text, what, offset, answer) and where == "at" and answer.content \
                            and not answer.start_offset <= offset <= answer.end_offset:
                        fail(f"{what} {offset} of '{text}' is elsewhere: {answer.start_offset}..{answer.end_offset}")
            # The attributes: one run over the whole text, whatever the offset.
            _, start, end = ask(f"attributes at {offset} of '{text}'",
                                text_iface.get_text_attributes, offset)
            if (start, end) != (0, length):
                fail(f"the attribute run at {offset} of '{text}' is {start}..{end}, not 0..{length}")
    # What a screen reader's word and line moves rely on, exactly.
    expected = [("3.5", 3, "word start", "3.5"), ("7", 1, "word start", "7"),
                ("abc", 3, "word end", "abc"), ("-3", 0, "word start", "-"),
                ("-0.25", 0, "word start", "-"), ("-0.25", 1, "word start", "0.25"),
                ("1.5E+20", 7, "word start", "20"), ("3.5", 1, "char", "."),
                ("3.5", 0, "line", "3.5"), ("3.5", 3, "line", "3.5"),
                ("число 3,5", 2, "word start", "число")]
    for text, offset, name, word in expected:
        set_text(box, text)
        answer = ask(f"text at offset {offset} of '{text}'", text_iface.get_text_at_offset,
                     offset, BOUNDARIES[name])
        if answer.content != word:
            fail(f"{name} at {offset} of '{text}' is '{answer.content}', not '{word}'")


def check_character_places(box):
    """Each character of a short text lies inside the box, left to right."""
    set_text(box, "-12.5")
    text_iface = box.get_text_iface()
    frame = ask("GetExtents", box.get_component_iface().get_extents, Atspi.CoordType.SCREEN)
    lefts = []
    for offset in range(5):
        place = ask(f"GetCharacterExtents({offset})", text_iface.get_character_extents, offset,
                    Atspi.CoordType.SCREEN)
        inside = frame.x <= place.x and place.x + place.width <= frame.x + frame.width and \
            frame.y <= place.y and place.y + place.height <= frame.y + frame.height
        if place.width <= 0 or not inside:
            fail(f"character {offset} of '-12.5' at {place.x},{place.y} {place.width}x{place.height}, "
                 f"outside the box at {frame.x},{frame.y} {frame.width}x{frame.height}")
        lefts.append(place.x)
    if lefts != sorted(lefts) or len(set(lefts)) != len(lefts):
        fail(f"the characters of '-12.5' do not stand left to right: {lefts}")


def rect_of(extents):
    return (extents.x, extents.y, extents.width, extents.height)


def ask_range_in_child(pid, start, end):
    """The range's extents asked by a child process, which gets
    GEOMETRY_ANSWER_S from its question to the answer and is killed then;
    None when it had no answer."""
    child = subprocess.Popen([sys.executable, __file__, "--range", str(pid), str(start), str(end)],
                             stdout=subprocess.PIPE, bufsize=0)
    lines = ChildLines(child.stdout.fileno())
    try:
        # Finding the box may take long on a busy machine; the question has its limit.
        ready = lines.next(APPEAR_TIMEOUT_S)
        if ready != "asking":
            fail(f"the child for the range {start}..{end} did not reach its question: {ready!r}")
            return None
        answer = lines.next(GEOMETRY_ANSWER_S)
        if answer is None:
            fail(f"no answer within {GEOMETRY_ANSWER_S} s to GetRangeExtents({start}, {end})")
            return None
        return tuple(json.loads(answer))
    finally:
        child.kill()
        child.wait()
        child.stdout.close()


class ChildLines:
    """A child's output line by line, each awaited at most so long."""

    def __init__(self, fd):
        self.fd, self.buffer = fd, b""

    def next(self, seconds):
        deadline = time.monotonic() + seconds
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            chunk = os.read(self.fd, 65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode()


def range_child(pid, start, end):
    """The child's part: find the first box, say so, ask once, print the answer."""
    Atspi.set_timeout(60_000, APPEAR_TIMEOUT_S * 1000)  # the parent's limit is the one that counts
    app = find_application(pid)
    box = next(o for o in walk(app) if o.get_role() == Atspi.Role.TEXT and o.get_name() == FIRST_BOX)
    text_iface = box.get_text_iface()
    print("asking", flush=True)
    extents = text_iface.get_range_extents(start, end, Atspi.CoordType.SCREEN)
    print(json.dumps(rect_of(extents)), flush=True)
    return 0


def check_range_extents(pid, box):
    """A range's extents come at once, whatever its length and ends, and
    cover its characters: clamped to the text, as one piece of it."""
    text_iface = box.get_text_iface()
    long_text = ("1234567890" * (MAX_LENGTH // 10 + 1))[:MAX_LENGTH]

    def char(offset):
        return rect_of(ask(f"GetCharacterExtents({offset})", text_iface.get_character_extents, offset,
                           Atspi.CoordType.SCREEN))

    def span(first, last):
        a, b = char(first), char(last)
        return (a[0], a[1], b[0] + b[2] - a[0], a[3])

    for text, start, end in ((long_text, 0, MAX_LENGTH), (long_text, MAX_LENGTH - 1, MAX_LENGTH),
                             ("3.5", 0, 4), ("3.5", 0, INT_MAX)):
        set_text(box, text)
        n = utf16(text)
        got = ask_range_in_child(pid, start, end)
        if got is None:
            raise NoAnswer(f"GetRangeExtents({start}, {end}) on {n} characters")
        expected = span(start, min(end, n) - 1)
        if any(abs(g - e) > 1 for g, e in zip(got, expected)) or got[2] <= 0:
            fail(f"GetRangeExtents({start}, {end}) on {n} characters is {got}, not {expected}")


def check_editable_text(box):
    """EditableText answers True only for what it did, and changes nothing
    where it answers False; GetText clamps its range."""
    editable = box.get_editable_text_iface()
    cases = [("InsertText", editable.insert_text, (-1, "9", 1), False, "3.5"),
             ("InsertText", editable.insert_text, (4, "9", 1), False, "3.5"),
             ("InsertText", editable.insert_text, (INT_MAX, "9", 1), False, "3.5"),
             ("InsertText", editable.insert_text, (3, "9", 1), True, "3.59"),
             ("InsertText", editable.insert_text, (0, "-", 1), True, "-3.5"),
             ("DeleteText", editable.delete_text, (-1, 2), False, "3.5"),
             ("DeleteText", editable.delete_text, (2, 1), False, "3.5"),
             ("DeleteText", editable.delete_text, (0, 4), False, "3.5"),
             ("DeleteText", editable.delete_text, (INT_MAX, INT_MAX), False, "3.5"),
             ("DeleteText", editable.delete_text, (1, 3), True, "3"),
             ("DeleteText", editable.delete_text, (0, -1), True, "")]
    for name, call, args, answer, after in cases:
        set_text(box, "3.5")
        got = ask(f"{name}{args}", call, *args)
        if got != answer or text_of(box) != after:
            fail(f"{name}{args} on '3.5' answers {got} and leaves '{text_of(box)}', not {answer} and '{after}'")
    set_text(box, "3.5")
    for start, end, expected in ((0, INT_MAX, "3.5"), (0, -1, "3.5"), (-5, 2, "3."), (1, 99, ".5"),
                                 (2, 1, ""), (INT_MAX, INT_MAX, "")):
        got = get_text(box, start, end)
        if got != expected:
            fail(f"GetText({start}, {end}) on '3.5' is '{got}', not '{expected}'")
    mebibyte = "7" * 2**20
    got = ask("SetTextContents(1 MiB)", editable.set_text_contents, mebibyte)
    kept = utf16(text_of(box))
    if got or kept != MAX_LENGTH:
        fail(f"SetTextContents(1 MiB) answers {got} and keeps {kept} characters, not False and {MAX_LENGTH}")


def run_division(boxes, buttons):
    """1 / 3 through the boxes' EditableText and the button's Action."""
    for name, text in (("Введите первое число :", "1"), ("Введите второе число :", "3")):
        set_text(boxes[name], text)
    divide = buttons["Разделить"]
    ask("GrabFocus", divide.get_component_iface().grab_focus)
    told = []
    listener = Atspi.EventListener.new(
        lambda event: told.append((event.source.get_role(), event.source.get_name(), event.detail1)))
    listener.register("object:state-changed:showing")
    action = divide.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    if "Press" not in names:
        fail(f"the button '/' offers {names}, no Press")
        return
    ask("DoAction(Press)", action.do_action, names.index("Press"))
    result = boxes["Результат"].get_text_iface()
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        GLib.MainContext.default().iteration(False)
        if text_of(boxes["Результат"]) == "0.333333333333333" and told:
            break
        time.sleep(0.05)
    got = text_of(boxes["Результат"])
    if got != "0.333333333333333":
        fail(f"after 1 / 3 the result box holds '{got}'")
    caret = ask("GetCaretOffset", result.get_caret_offset)
    if caret != 0:
        fail(f"after the result the caret of the result box is at {caret}, not 0")
    if (Atspi.Role.NOTIFICATION, "Результат 0.333333333333333", 1) not in told:
        fail(f"no notification told the result; shown: {told}")
    listener.deregister("object:state-changed:showing")


def check_failure_box(app, boxes, buttons):
    """A text the parse rejects: the failure box, its icon named, closed by OK."""
    set_text(boxes["Введите первое число :"], "abc")
    action = buttons["Разделить"].get_action_iface()
    ask("DoAction(Press)", action.do_action, 0)
    deadline = time.monotonic() + 5
    box = None
    while box is None and time.monotonic() < deadline:
        box = next((w for w in children(app) if w.get_role() != Atspi.Role.FRAME), None)
        time.sleep(0.1)
    if box is None:
        fail("no failure box appeared after '/' on 'abc'")
        return
    for obj in walk(box):
        if obj.get_role() in (Atspi.Role.IMAGE, Atspi.Role.ICON) and not obj.get_name():
            fail(f"an unnamed image in the failure box {describe(box)}")
    ok = next((o for o in walk(box) if o.get_role() == Atspi.Role.PUSH_BUTTON), None)
    if ok is None:
        fail(f"no button in the failure box: {[describe(o) for o in walk(box)]}")
        return
    # Read as a plain dialog reads: no unnamed level, one focused object
    # (the button, once it has the focus), no relation to a level between.
    deadline = time.monotonic() + 5
    while not ok.get_state_set().contains(Atspi.StateType.FOCUSED) and time.monotonic() < deadline:
        time.sleep(0.05)
    for obj in walk(box):
        role = obj.get_role()
        if obj is not box and role in (Atspi.Role.PANEL, Atspi.Role.FILLER, Atspi.Role.UNKNOWN) \
                and not obj.get_name():
            fail(f"an unnamed level in the failure box: {describe(obj)} of {describe(obj.get_parent())}")
        if obj.get_state_set().contains(Atspi.StateType.FOCUSED) and role != Atspi.Role.PUSH_BUTTON:
            fail(f"{describe(obj)} in the failure box reports focused beside the button")
        for relation in obj.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.CONTROLLER_FOR:
                targets = [describe(relation.get_target(i)) for i in range(relation.get_n_targets())]
                fail(f"{describe(obj)} in the failure box claims to control {targets}")
    if not ok.get_state_set().contains(Atspi.StateType.FOCUSED):
        fail("the failure box's OK button is not focused")
    ask("DoAction(Press) on OK", ok.get_action_iface().do_action, 0)
    deadline = time.monotonic() + 5
    while len(children(app)) > 1 and time.monotonic() < deadline:
        time.sleep(0.1)
    if len(children(app)) != 1:
        fail("the failure box did not close on OK")


def main():
    if sys.argv[1] == "--range":
        return range_child(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    pid = int(sys.argv[1])
    Atspi.set_timeout(ANSWER_TIMEOUT_MS, APPEAR_TIMEOUT_S * 1000)
    app = find_application(pid)
    try:
        check_tree(app)
        boxes = {o.get_name(): o for o in walk(app) if o.get_role() == Atspi.Role.TEXT}
        buttons = {o.get_name(): o for o in walk(app) if o.get_role() == Atspi.Role.PUSH_BUTTON}
        check_text_questions(boxes[FIRST_BOX])
        check_character_places(boxes[FIRST_BOX])
        check_range_extents(pid, boxes[FIRST_BOX])
        check_editable_text(boxes[FIRST_BOX])
        run_division(boxes, buttons)
        check_failure_box(app, boxes, buttons)
    except NoAnswer as error:
        fail(str(error))
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    print(f"accessibility: {len(TEXTS)} texts asked at every offset, the tree, 1 / 3 through AT-SPI")
    return 0


if __name__ == "__main__":
    sys.exit(main())
