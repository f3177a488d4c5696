#!/bin/sh
# Registers the file type for this user only and opens it with the program's entry. The description must stay in
# the user's database: without --mode, xdg-mime run as root would change every user's file types.
cd "$(dirname "$0")" || exit 1
xdg-mime install --mode user glimtrax-zyqworkspace.xml
xdg-mime default zyqeditor-project.desktop application/x-zyqworkspace
