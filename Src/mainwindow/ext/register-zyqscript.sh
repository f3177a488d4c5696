#!/bin/sh
# Registers the file type for this user only and opens it with the program's entry. The description must stay in
# the user's database: without --mode, xdg-mime run as root would change every user's file types.
cd "$(dirname "$0")" || exit 1
xdg-mime install --mode user glimtrax-zyqscript.xml
xdg-mime default zyqeditor.desktop application/x-zyqscript
