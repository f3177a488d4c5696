#include "FormStartup.h"

// The tips in the order the page cycles through them, each with the help topic that explains it. The texts are rich
// text: entities stand for the characters markup would take.
const TFormStartup::RTip TFormStartup::gTips[kNumTips] = {
    {"One of the most powerful features of Zyq Editor is the ability to parse files with a Binary Template. To see an "
     "example of a template, open a BMP, ZIP, or WAV file and look at the 'Template Results' panel below the hex "
     "editor.",
     "IntroTempScripts"},
    {"Most fields support entering numbers in a variety of formats. Use '0x' before, or 'h' or ',h' after a number to "
     "indicate hexadecimal format (e.g '0x100' or 'FFh'). Use ',o' or ',b' after a number to indicate octal or binary "
     "respectively.",
     "NumberSystems"},
    {"Zyq Editor uses a powerful data engine that allows many operations including opening files, cut, copy, paste, "
     "undo, redo, set file size, insert, etc. to be performed on hex data instantly (in most cases).",
     "DataEngine"},
    {"An online archive of scripts and templates is available by clicking the 'Scripts > Script Repository' or "
     "'Templates > Template Repository' menu options.",
     "RepositoryDialog"},
    {"In the Text Editor, if line numbers are hidden then hover the mouse over the left-most column and the line "
     "number will display in a hint popup.",
     "UsingTextEditor"},
    {"The Mini Map is an overview diagram displayed at the right side of each editor. Right-click on the Mini Map for "
     "options. The Mini Map can be resized and zoomed.",
     "MiniMap"},
    {"Hold down Ctrl and click and drag with the mouse to select by columns. Drag straight down to create a multi-line "
     "insertion cursor.",
     "ColumnMode"},
    {"Zyq Editor includes a powerful expression calculator with a syntax similar to C. For example, open the "
     "calculator with F8, type in '(0x1000 + 512) &lt;&lt; 2' press F8 again to evaluate the expression.",
     "Calculator"},
    {"Most operations, including running a Script or Template, can be cancelled by pressing the 'Esc' key.",
     "StatusBar"},
    {"The individual bytes of hard drives or processes can be editing using the 'File > Open Drive' or 'File > Open "
     "Process' menu options.",
     "EditingDrives"},
    {"When a file is opened, the Font, Character Set, Endian, etc. can all be set automatically based on the file "
     "extension by using Edit As.",
     "Interfaces"},
    {"Once a variable is defined in a template, it is mapped to a set of bytes in a file. The bytes can be modified by "
     "using a script and assigning to the variable, or by using the 'Template Results' panel.",
     "TemplateVariables"},
    {"A quick way exists to search for any data type from the Find bar. Enter a comma followed by a type specifier "
     "after the value to find. For example, '0x100,i32' would search for the integer 256 or '2.5,lf' would search for "
     "the double '2.5'.",
     "Find"},
    {"When the length of a file has been changed, a '*' will appear beside the file size in the status bar.",
     "StatusBar"},
    {"Double-click and drag the mouse on a text file to select by words instead of characters. Triple-click and drag "
     "to select by lines.",
     "SelectingBytes"},
    {"When a selection is made, the starting address and size of the selection are shown in the status bar.",
     "StatusBar"},
    {"A list of favorite files is maintained in the Workspace. To add a file to the list, right-click a file in the "
     "'Open Files', 'Recent Files', or 'Bookmarked Files' list and click 'Add to Favorites'.",
     "Workspace"},
    {"'LIT' will appear in the status bar if the current file is in little-endian mode, or 'BIG' will be displayed in "
     "big-endian mode. Most tools and the Inspector use this setting.",
     "ByteOrdering"},
    {"The caret in the editor is displayed as a vertical line when in Insert mode or an underscore line when in "
     "Overwrite mode.",
     "UsingHexEditor"},
    {"To view the created, modified, and accessed dates for a file, click 'Edit > File Properties...' or press "
     "'Alt+Enter'.",
     "Properties"},
    {"If many files are opened, position the mouse over the File Tabs and use the scroll wheel to scroll through the "
     "tabs.",
     "UsingFileTabs"},
    {"A total of 10 different clipboards can be accessed by using the keys 'Ctrl+0' up to 'Ctrl+9'. The status bar "
     "will indicate either a clipboard icon or '1' up to '9' depending upon which clipboard is selected.",
     "UsingClipboard"},
    {"Files can be loaded from the command line when starting Zyq Editor. To position the cursor when loading use "
     "'zyqeditor filename -goto:&lt;address&gt;'. To select a set of bytes when loading the file use 'zyqeditor "
     "filename -select:&lt;start&gt;:&lt;size&gt;'.",
     "CommandLine"},
    {"A simplified file explorer is included with Zyq Editor and can be accessed by clicking the 'Explorer' tab. Use "
     "the explorer to locate and open files on a hard drive.",
     "Workspace"},
    {"To skip through a file by a certain number of bytes, enter '+' or '-' followed by a number in the Goto field. "
     "Press Enter and then press Ctrl+Shift+G to step through the file.",
     "Goto"},
    {"When searching for a float or double using 'Search > Find...', a numerical tolerance can be specified to search "
     "for numbers close to a target (for example 2.5 +/- 0.00001).",
     "Find"},
    {"Mathematical operations including +, -, *, /, %, &, |, ^, ~, &lt;&lt;, &gt;&gt;, etc. can be applied to files "
     "using the 'Tools > Hex Operations' menu option.",
     "Operations"},
    {"Zyq Editor supports having multiple views of the same file. Open a file and click the 'Window > Duplicate "
     "Window' menu option to open a second view. The window can also be split into two parts using 'Window > Split "
     "Window'.",
     "MenuWindow"},
    {"The Histogram tool can be used to count the number of bytes of each value from 0 to 255. The results are "
     "displayed in a graph in the Output window.",
     "Histograms"},
    {"Shortcuts for most commands can be customized by clicking 'Tools > Options...' and then selecting 'Shortcuts' "
     "from the list.",
     "OptionsKeyboard"},
    {"The 'Copy as Hex Text' or 'Paste from Hex Text' commands can be used to transfer binary data between Zyq Editor "
     "and a text editor or text field.",
     "UsingClipboard"},
    {"To generate an array of bytes from 0 to 255, select 256 bytes in a file and then click 'Tools > Hex Operations > "
     "Assign'. Enter an Operand of '0' and an Operand Step of '1' and click 'OK'.",
     "Operations"},
    {"Custom programs can be added to the Tools menu by clicking 'Tools > Options...' and selecting 'Programs' from "
     "the list.",
     "OptionsPrograms"},
    {"The special type 'string' can be used in a Template to automatically read a null-terminated string.",
     "ArraysStrings"},
    {"The 'Edit > Insert/Overwrite > Insert Bytes..' tools provides an easy way to insert a number of bytes into a "
     "file. The 'Edit > Insert/Overwrite > Overwrite Bytes...' tools allows you to set all the bytes in a selection to "
     "a certain value.",
     "InsertBytes"},
    {"Custom templates or scripts can be added to the Scripts or Templates menus by clicking 'Scripts > View Installed "
     "Scripts' or 'Templates > View Installed Templates'.",
     "OptionsTemplates"},
    {"Left-click on the status bar when a file is open, or select 'View > Status Bar' from the menu to control which "
     "numeric format is used for the current position and file size.",
     "StatusBar"},
};
