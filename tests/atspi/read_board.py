"""Reads the game's accessible tree with an AT-SPI client and plays two cards by keyboard.

Run by run-atspi-test.sh with the program started; exits 1 on the first thing that is wrong.
"""
import re
import subprocess
import sys
import time

import pyatspi


def fail(message):
    print("FEHLER: " + message)
    sys.exit(1)


def fresh(node):
    # libatspi keeps names and states it has read once; what the test reads is the program's
    # answer now.
    node.clear_cache()
    return node


def find(node, wanted, depth=0):
    if node is None or depth > 12:
        return None
    if wanted(node):
        return node
    for index in range(node.childCount):
        found = find(node.getChildAtIndex(index), wanted, depth + 1)
        if found is not None:
            return found
    return None


def wait_for(what, read, seconds=30):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = read()
        if value:
            return value
        time.sleep(0.2)
    fail("nicht gefunden: " + what)


def gemino():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "Gemino":
            return app
    return None


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)


def named(role, name):
    return lambda node: node.getRole() == role and node.name == name


def states(node):
    return fresh(node).getState()


app = wait_for("die Anwendung Gemino am AT-SPI-Bus", gemino)
board = wait_for("das Spielfeld", lambda: find(fresh(app), lambda n: n.name == "Spielfeld"))
# The game is dealt once the start-up window has gone: 20 places.
wait_for("20 Karten", lambda: fresh(board).childCount == 20)

for place in range(20):
    card = fresh(board.getChildAtIndex(place))
    if card.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        fail("Karte %d ist keine Schaltfläche, sondern %s" % (place + 1, card.getRoleName()))
    expected = "Karte %d von 20, verdeckt" % (place + 1)
    if card.name != expected:
        fail("Name %r statt %r" % (card.name, expected))

menu = find(app, named(pyatspi.ROLE_PUSH_BUTTON, "Menü"))
if menu is None:
    fail("keine Schaltfläche \"Menü\"")
binding = menu.queryAction().getKeyBinding(0)
if "M" not in binding.upper() or "ALT" not in binding.upper():
    fail("die Menü-Schaltfläche hat die Zugriffstaste %r statt Alt+M" % binding)
# The window takes the keyboard just after the deal; keys sent before would be lost.
wait_for(
    "den Fokus auf der Menü-Schaltfläche beim Start",
    lambda: states(menu).contains(pyatspi.STATE_FOCUSED),
    10,
)

score = find(app, lambda n: n.name.startswith("Spieler 1:"))
if score is None or score.name != "Spieler 1: 0 Versuche, 0 von 10 gefunden, am Zug":
    fail("Punkteanzeige %r" % (score.name if score else None))

# The first arrow brings the keys to the board and the cursor onto the first card; Space turns
# it.
key("Right")
first = board.getChildAtIndex(0)
wait_for("den Fokus auf Karte 1", lambda: states(first).contains(pyatspi.STATE_FOCUSED), 10)
key("space")
opened = wait_for(
    "Karte 1 aufgedeckt",
    lambda: re.fullmatch(r"Karte 1 von 20, aufgedeckt: Bild (\d+)", fresh(first).name),
    10,
)
picture_one = int(opened.group(1))
if not 1 <= picture_one <= 62:
    fail("Bildnummer %d" % picture_one)

key("Right", "space")
second = board.getChildAtIndex(1)
wait_for("den Fokus auf Karte 2", lambda: states(second).contains(pyatspi.STATE_FOCUSED), 10)
wait_for("Karte 2 umgedreht", lambda: "verdeckt" not in fresh(second).name, 10)
if states(first).contains(pyatspi.STATE_FOCUSED):
    fail("Karte 1 hat noch den Fokus")

note = find(fresh(app), lambda n: n.getRole() == pyatspi.ROLE_NOTIFICATION)
if note is None:
    fail("keine Meldung (Rolle notification)")
pair = re.fullmatch(r"Karte 2 von 20, aufgedeckt: Bild (\d+)", fresh(second).name)
if pair is not None:
    # A miss: both stay open, one try counted.
    if int(pair.group(1)) == picture_one:
        fail("zwei gleiche Bilder offen, aber kein Paar")
    if fresh(first).name != "Karte 1 von 20, aufgedeckt: Bild %d" % picture_one:
        fail("Karte 1 nach dem Fehlversuch: %r" % first.name)
    said = "Kein Paar"
    footer = "Spieler 1: 1 Versuch, 0 von 10 gefunden, am Zug"
else:
    for card, number in ((first, 1), (second, 2)):
        if fresh(card).name != "Karte %d von 20, gefunden" % number:
            fail("Karte %d nach dem Paar: %r" % (number, card.name))
        if states(card).contains(pyatspi.STATE_SENSITIVE):
            fail("die gefundene Karte %d nimmt noch Züge an" % number)
    said = "Paar gefunden"
    footer = "Spieler 1: 0 Versuche, 1 von 10 gefunden, am Zug"
wait_for("die Meldung %r" % said, lambda: fresh(note).name == said, 10)
wait_for("die Punkteanzeige %r" % footer, lambda: fresh(score).name == footer, 10)
for place in range(2, 20):
    if fresh(board.getChildAtIndex(place)).name != "Karte %d von 20, verdeckt" % (place + 1):
        fail("Karte %d hat sich verändert" % (place + 1))

print("AT-SPI: 20 Karten, Menü (%s), Punkte und Meldung %r gelesen" % (binding, said))
