#!/usr/bin/env python3
"""Writes Forms/FormZyqEd.ui, the main window's form, from the command catalogue in catalogue.tsv.

Usage: make_form.py [catalogue.tsv [FormZyqEd.ui]]; without arguments it reads the table next to it and writes the
form of the source tree. The table is checked first (unique names, menus before their entries, every action and menu
placed at most once, known flags); a faulty table writes nothing and exits with status 1."""
import os
import sys
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ICON_DIR = ":/Icons/resources/"
COLUMNS = ["kind", "name", "parent", "text", "key", "flags", "icon", "statusTip", "toolTip", "iconText", "themeIcon"]
FLAGS = {
    "action": {"checkable", "disabled", "noslot"},
    "toolbar": {"horizontal", "break"},
    "dock": {"right", "bottom", "fixed"},
}
# Areas of QMainWindow's dock attribute, as uic reads them.
DOCK_AREAS = {"right": 2, "bottom": 8}


class CatalogueError(Exception):
    pass


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != len(COLUMNS):
                raise CatalogueError(f"line {number}: {len(fields)} columns, expected {len(COLUMNS)}")
            row = dict(zip(COLUMNS, fields))
            row["line"] = number
            row["flags"] = set(filter(None, row["flags"].split(",")))
            rows.append(row)
    return rows


class Catalogue:
    def __init__(self, rows):
        self.window = None
        self.actions = []
        self.menus = {}        # name -> row, in menu order
        self.entries = {}      # menu name or "menubar" -> list of entry names ("separator" for a separator)
        self.bars = []         # toolbars and docks in creation order
        names = set()
        placed = set()
        for row in rows:
            kind, name, parent = row["kind"], row["name"], row["parent"]
            where = f"line {row['line']}"
            unknown = row["flags"] - FLAGS.get(kind, set())
            if unknown:
                raise CatalogueError(f"{where}: unknown flags {sorted(unknown)} for {kind}")
            if kind in ("window", "central", "menubar", "statusbar", "action", "menu", "toolbar", "dock"):
                if not name or name in names:
                    raise CatalogueError(f"{where}: missing or repeated name {name!r}")
                names.add(name)
            if kind == "window":
                self.window = row
            elif kind in ("central", "menubar", "statusbar"):
                setattr(self, kind, row)
            elif kind == "action":
                self.actions.append(row)
            elif kind in ("menu", "item", "separator"):
                if parent != "menubar" and parent not in self.menus:
                    raise CatalogueError(f"{where}: {parent!r} is not a menu defined above")
                if kind == "separator":
                    self.entries.setdefault(parent, []).append("separator")
                    continue
                if name in placed:
                    raise CatalogueError(f"{where}: {name} is placed twice")
                placed.add(name)
                if kind == "menu":
                    self.menus[name] = row
                    self.entries.setdefault(name, [])
                self.entries.setdefault(parent, []).append(name)
            elif kind in ("toolbar", "dock"):
                self.bars.append(row)
            else:
                raise CatalogueError(f"{where}: unknown kind {kind!r}")
        if not self.window:
            raise CatalogueError("no window row")
        action_names = {a["name"] for a in self.actions}
        for menu, entries in self.entries.items():
            for entry in entries:
                if entry != "separator" and entry not in action_names and entry not in self.menus:
                    raise CatalogueError(f"{menu} holds {entry}, which is neither an action nor a menu")


def string(value):
    return f"<string>{escape(value)}</string>"


def icon(file_name):
    path = escape(ICON_DIR + file_name)
    return f"<iconset><normaloff>{path}</normaloff>{path}</iconset>"


def prop(name, value):
    return f'<property name="{name}">{value}</property>'


def write_menu(out, catalogue, name, depth):
    pad = " " * depth
    row = catalogue.menus[name]
    out.append(f'{pad}<widget class="QMenu" name={quoteattr(name)}>')
    out.append(f"{pad} {prop('title', string(row['text']))}")
    if row["icon"]:
        out.append(f"{pad} {prop('icon', icon(row['icon']))}")
    entries = catalogue.entries[name]
    for entry in entries:
        if entry in catalogue.menus:
            write_menu(out, catalogue, entry, depth + 1)
    for entry in entries:
        out.append(f"{pad} <addaction name={quoteattr(entry)}/>")
    out.append(f"{pad}</widget>")


def write_action(out, row):
    out.append(f"  <action name={quoteattr(row['name'])}>")
    flags = row["flags"]
    if "checkable" in flags:
        out.append(f"   {prop('checkable', '<bool>true</bool>')}")
    if "disabled" in flags:
        out.append(f"   {prop('enabled', '<bool>false</bool>')}")
    if row["icon"]:
        out.append(f"   {prop('icon', icon(row['icon']))}")
    out.append(f"   {prop('text', string(row['text']))}")
    for column in ("iconText", "toolTip", "statusTip"):
        if row[column]:
            out.append(f"   {prop(column, string(row[column]))}")
    if row["key"]:
        out.append(f"   {prop('shortcut', string(row['key']))}")
    if "noslot" in flags:
        # Read at construction: such an action is not disabled for having no handler.
        out.append('   <property name="noSlot" stdset="0"><bool>true</bool></property>')
    out.append("  </action>")


def write_bar(out, row):
    name, title, flags = row["name"], row["text"], row["flags"]
    if row["kind"] == "toolbar":
        out.append(f'  <widget class="RToolBar" name={quoteattr(name)}>')
        out.append(f"   {prop('windowTitle', string(title))}")
        if "horizontal" in flags:
            out.append(f"   {prop('orientation', '<enum>Qt::Horizontal</enum>')}")
        out.append('   <attribute name="toolBarArea"><enum>TopToolBarArea</enum></attribute>')
        out.append(f'   <attribute name="toolBarBreak"><bool>{"true" if "break" in flags else "false"}</bool></attribute>')
        out.append("  </widget>")
        return
    areas = [DOCK_AREAS[a] for a in ("right", "bottom") if a in flags]
    if len(areas) != 1:
        raise CatalogueError(f"line {row['line']}: a dock needs one area")
    out.append(f'  <widget class="QDockWidget" name={quoteattr(name)}>')
    if "fixed" in flags:
        out.append(f"   {prop('floating', '<bool>false</bool>')}")
        out.append(f"   {prop('features', '<set>QDockWidget::DockWidgetClosable|QDockWidget::DockWidgetMovable</set>')}")
    out.append(f"   {prop('windowTitle', string(title))}")
    out.append(f'   <attribute name="dockWidgetArea"><number>{areas[0]}</number></attribute>')
    # The panel is put in later; the placeholder keeps the dock valid until then.
    out.append(f'   <widget class="QWidget" name={quoteattr(name + "Contents")}/>')
    out.append("  </widget>")


def make_form(catalogue):
    w = catalogue.window
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Written by tools/catalogue/make_form.py from tools/catalogue/catalogue.tsv: edit the table. -->",
           '<ui version="4.0">',
           f" <class>{escape(w['name'])}</class>",
           f' <widget class="QMainWindow" name={quoteattr(w["name"])}>',
           f"  {prop('geometry', '<rect><x>0</x><y>0</y><width>982</width><height>640</height></rect>')}",
           f"  {prop('windowTitle', string(w['text']))}",
           f"  {prop('windowIcon', icon(w['icon']))}",
           f"  {prop('iconSize', '<size><width>20</width><height>20</height></size>')}",
           f'  <widget class="QWidget" name={quoteattr(catalogue.central["name"])}/>',
           f'  <widget class="QMenuBar" name={quoteattr(catalogue.menubar["name"])}>',
           f"   {prop('geometry', '<rect><x>0</x><y>0</y><width>982</width><height>22</height></rect>')}"]
    top = catalogue.entries.get("menubar", [])
    for name in top:
        write_menu(out, catalogue, name, 3)
    for name in top:
        out.append(f"   <addaction name={quoteattr(name)}/>")
    out.append("  </widget>")
    out.append(f'  <widget class="QStatusBar" name={quoteattr(catalogue.statusbar["name"])}/>')
    for row in catalogue.bars:
        write_bar(out, row)
    for row in catalogue.actions:
        write_action(out, row)
    out += [" </widget>",
            " <customwidgets>",
            "  <customwidget><class>RToolBar</class><extends>QToolBar</extends><header>RToolBar.h</header></customwidget>",
            " </customwidgets>",
            " <resources/>",
            " <connections/>",
            "</ui>"]
    return "\n".join(out) + "\n"


def main(argv):
    table = argv[1] if len(argv) > 1 else os.path.join(HERE, "catalogue.tsv")
    form = argv[2] if len(argv) > 2 else os.path.join(ROOT, "Forms", "FormZyqEd.ui")
    try:
        text = make_form(Catalogue(read_table(table)))
    except (CatalogueError, KeyError) as error:
        print(f"{table}: {error}", file=sys.stderr)
        return 1
    with open(form, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
