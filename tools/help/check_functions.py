#!/usr/bin/env python3
"""Checks docs/manual/functions.tsv against the built-in table in Src/language/RFunctionList.cpp.

    tools/help/check_functions.py [--run PROGRAM]

Without options: every row of the table has exactly one documentation row, in the table's order, with a return
type, typed arguments and a description that says more than the name. With --run PROGRAM (the built zyqeditor):
each function is also called from a script, once with its arguments alone and once with every optional argument
too, and the run must not fail with an argument count or argument type message. Functions that would reach
outside the run's temporary folder, and arguments that only a template can declare, are left to the first check.
Exit code 0 when everything holds, 1 otherwise.
"""

import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TABLE = os.path.join(ROOT, "Src", "language", "RFunctionList.cpp")
ROWS = os.path.join(ROOT, "docs", "manual", "functions.tsv")


def table_names():
    names = []
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*\{"(\w+)", &RCompile::\w+, (\d), [01]\},', line)
            if m:
                names.append(m.group(1))
    return names


def read_rows(problems):
    rows = []
    with open(ROWS, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if not lines or not lines[0].startswith("#"):
        problems.append("the file does not start with its header comment")
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4:
            problems.append(f"line {number}: {len(fields)} fields, not 4")
            continue
        rows.append([field.strip() for field in fields] + [number])
    return rows


# One argument: "type name", "type name[]", "type &name", each optionally followed by "= default"; or "...".
ARGUMENT = re.compile(r"^(?:\.\.\.|[A-Za-z_]\w* &?[A-Za-z_]\w*(?:\[\])?(?: = [^,]+)?)$")


def split_arguments(text):
    return [part.strip() for part in text.split(",")] if text else []


def check_rows(names, rows, problems):
    documented = [row[0] for row in rows]
    for name in names:
        if documented.count(name) != 1:
            problems.append(f"{name}: {documented.count(name)} rows")
    for row in rows:
        name, returns, arguments, description, number = row
        if name not in names:
            problems.append(f"line {number}: {name} is no built-in function")
        if not re.fullmatch(r"[A-Za-z_]\w*", returns):
            problems.append(f"line {number}: {name}: return type '{returns}'")
        seen_default = False
        parts = split_arguments(arguments)
        for i, part in enumerate(parts):
            if not ARGUMENT.match(part):
                problems.append(f"line {number}: {name}: argument '{part}'")
            if part == "..." and i != len(parts) - 1:
                problems.append(f"line {number}: {name}: '...' is not last")
            if "=" in part:
                seen_default = True
            elif seen_default and part != "..." and "&" not in part:
                problems.append(f"line {number}: {name}: '{part}' without a default follows one with a default")
        bare = description.rstrip(".").strip()
        if len(description) < len(name) + 8 or bare.lower() == name.lower() or not description.endswith("."):
            problems.append(f"line {number}: {name}: description '{description}'")
    if not problems and documented != names:
        problems.append("the rows are not in the table's order")


SCALARS = {"char", "uchar", "short", "ushort", "int", "uint", "int64", "uint64", "float", "double", "hfloat",
           "wchar_t", "DOSDATE", "DOSTIME", "FILETIME", "OLETIME", "time_t", "time64_t"}


# A variable of the documented type for the calls of --run, or None for a type that only a template can declare
# (enum and Opcode variables).
def sample_declaration(type_name, index):
    var = f"a{index}"
    if type_name == "string":
        return f'string {var} = "zz";', var
    if type_name == "wstring":
        return f'wstring {var} = L"zz";', var
    if type_name == "TKeywordList":
        return f'TKeywordList {var} = HighlightBuildKeywordList(0, "if");', var
    if type_name == "any":
        return f"int {var} = 1;", var
    if type_name in SCALARS:
        return f"{type_name} {var} = 1;", var
    return None, None


# Large enough for every built-in that wants a minimum (a histogram's 256 counts).
def array_declaration(type_name, index):
    var = f"a{index}"
    if type_name in ("char", "uchar", "wchar_t", "int", "int64", "ushort"):
        return f"{type_name} {var}[300];", var
    return None, None


def build_call(name, parts):
    declarations, values = [], []
    for i, part in enumerate(parts):
        if part == "...":
            continue
        text = part.split("=")[0].strip()
        type_name, var = text.split(" ", 1)
        if var.endswith("[]"):
            declaration, value = array_declaration(type_name, i)
        else:
            declaration, value = sample_declaration(type_name, i)
        if declaration is None:
            return None
        declarations.append(declaration)
        values.append(value)
    # The call stands alone on the last line but one, so that its errors can be told from the declarations'.
    return "\n".join(declarations + [f"{name}({', '.join(values)});", 'Printf("%s\\n", "CALL-RETURNED");', ""])


# Messages of the argument check: the documented arguments are not the ones the interpreter takes.
ARGUMENT_ERRORS = re.compile(r"requires (?:at least )?\d+ arguments|was an incompatible type|required an l-value")

# Functions whose call would leave the script's sandbox or wait for a person: their rows are still checked above.
NOT_RUN = {"Terminate", "Exit", "Exec", "Sleep", "FileClose", "DeleteFile", "RenameFile", "MakeDir", "ProjectOpen",
           "ProjectClose", "SetEnv", "SetWorkingDirectory", "SetWorkingDirectoryW", "SetMouseWheelScrollSpeed",
           "RunTemplate", "SetFileAttributesUnix", "ImportFile", "ExportFile", "OutputPaneSave", "ExportCSV",
           "ExportXML", "FileSave", "FileSaveRange"}


def run_one(program, name, script):
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data.bin")
        with open(data, "wb") as f:
            f.write(bytes(range(256)) * 4)
        path = os.path.join(work, "call.zsc")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=work, XDG_DATA_HOME=work, QT_QPA_PLATFORM="offscreen")
        try:
            result = subprocess.run([program, "-noui", data, f"-script:{path}"], cwd=work, env=env,
                                    capture_output=True, text=True, timeout=10)
        except subprocess.TimeoutExpired:
            # The arguments are checked before anything else: a call still running waits for a dialog.
            return None
        output = result.stdout + result.stderr
        found = ARGUMENT_ERRORS.search(output)
        if found:
            return f"{name}: {found.group(0)}"
        # Past its argument check a call may still fail for what it does (no permission, not in a template).
        call_line = script.count("\n") - 1
        if "CALL-RETURNED" in output or f"Line {call_line}:" in output:
            return None
        return f"{name}: the call did not run: {output.strip().splitlines()[-1:] if output.strip() else 'no output'}"


def run_calls(program, rows, problems):
    jobs = []
    for name, _, arguments, _, _ in rows:
        if name in NOT_RUN:
            continue
        parts = split_arguments(arguments)
        required = [p for p in parts if "=" not in p]
        for variant in [required] if required == parts else [required, parts]:
            script = build_call(name, variant)
            # Opcode variables exist only inside templates: those calls are left to the rows check.
            if script is not None:
                jobs.append((name, script))
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        for problem in pool.map(lambda job: run_one(program, *job), jobs):
            if problem:
                problems.append(problem)
    return len(jobs)


def main():
    problems = []
    names = table_names()
    rows = read_rows(problems)
    check_rows(names, rows, problems)
    calls = 0
    if len(sys.argv) == 3 and sys.argv[1] == "--run":
        calls = run_calls(os.path.abspath(sys.argv[2]), rows, problems)
    for problem in problems:
        print(f"functions.tsv: {problem}", file=sys.stderr)
    print(f"{len(names)} built-ins, {len(rows)} rows, {calls} calls run, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
