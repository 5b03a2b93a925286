#!/usr/bin/python3
"""An AT-SPI client that listens as a screen reader does: it asks for the
events a reader speaks from (text, children, states, names, focus and
windows), so that the bridge in the program under test sends them, and
drops them. Prints "listening" once registered; runs until it is ended."""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

EVENTS = (
    "object:text-changed",
    "object:text-caret-moved",
    "object:children-changed",
    "object:state-changed",
    "object:property-change",
    "object:announcement",
    "focus:",
    "window:",
)


def main():
    seen = [0]

    def on_event(_event):
        seen[0] += 1

    listener = Atspi.EventListener.new(on_event)
    for name in EVENTS:
        listener.register(name)
    print("listening", flush=True)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
