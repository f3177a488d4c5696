// Every built-in language as a user meets it: a small file of the language, its syntax chosen by its mask, the
// shipped grammar library and the definition file installed from the shipped archive, and the colours its
// keywords, strings and comments take from the theme's styles.

#include "RSyntaxStyle.h"
#include "RSyntaxStyleLink.h"
#include "RTheme.h"
#include "RUtilMask.h"
#include "RUtilPath.h"
#include "SyntaxTreeFixture.h"

#include <QFileInfo>
#include <string_view>
#include <utility>

namespace {

struct LanguageSample
{
    // The file name the syntax is chosen by; empty for a language without masks (chosen by its language name).
    const char* file;
    const char* language;
    const char* text;
    // Texts of the sample and the style each must start in; a probe is found at its first place in the text.
    std::vector<std::pair<const char*, const char*>> probes;
    friend void PrintTo(const LanguageSample& c, std::ostream* os) { *os << c.language; }
};

// The built-in languages that ship no grammar library: none is published in a form the runtime loads.
const QStringList kWithoutGrammar{QStringLiteral("ada"), QStringLiteral("asm"), QStringLiteral("fortran"),
                                  QStringLiteral("json5"), QStringLiteral("scheme")};

const LanguageSample kSamples[] = {
    {"header.bt",
     "zyq",
     "// A record of the file\n"
     "typedef struct {\n"
     "    int count;   /* 4 bytes */\n"
     "    char tag[4];\n"
     "} HEADER;\n"
     "const char* kName = \"zyq\";\n"
     "int Check(int n) { return n > 10 ? 1 : 0; }\n",
     {{"return", "keyword"}, {"\"zyq\"", "string"}, {"// A record", "comment"}, {"/* 4", "comment"}}},
    {"run.sh",
     "bash",
     "#!/bin/bash\n"
     "# count the files\n"
     "count=0\n"
     "for f in *.txt; do\n"
     "  count=$((count + 1))\n"
     "done\n"
     "echo \"found files\"\n",
     {{"for", "keyword"}, {"\"found", "string"}, {"# count", "comment"}}},
    {"main.cpp",
     "cpp",
     "#include <cstdio>\n"
     "// entry point\n"
     "int main() {\n"
     "    const char* s = \"hi\";\n"
     "    for (int i = 0; i < 3; ++i)\n"
     "        std::printf(\"%s\\n\", s);\n"
     "    return 0;\n"
     "}\n",
     {{"return", "keyword"}, {"\"hi\"", "string"}, {"// entry", "comment"}}},
    {"square.lisp",
     "commonlisp",
     ";; square of a number\n"
     "(defun square (x)\n"
     "  \"Return X times X.\"\n"
     "  (* x x))\n"
     "(let ((n 42))\n"
     "  (print (square n)))\n",
     {{"defun", "keyword"}, {"let", "keyword"}, {"\"Return", "string"}, {";; square", "comment"}, {"42", "number"}}},
    {"page.css",
     "css",
     "/* the page */\n"
     "@media screen {\n"
     "  body { color: red; margin: 10px; }\n"
     "}\n"
     "a::after { content: \"x\"; }\n",
     {{"@media", "keyword"}, {"\"x\"", "string"}, {"/* the", "comment"}}},
    {"Program.cs",
     "c-sharp",
     "// greeting\n"
     "using System;\n"
     "class Program {\n"
     "    static void Main() {\n"
     "        string s = \"hello\";\n"
     "        if (s.Length > 3) Console.WriteLine(s);\n"
     "    }\n"
     "}\n",
     {{"if", "keyword"}, {"\"hello\"", "string"}, {"// greeting", "comment"}}},
    {"app.d",
     "d",
     "// entry\n"
     "import std.stdio;\n"
     "void main() {\n"
     "    int n = 42;\n"
     "    string s = \"d\";\n"
     "    if (n > 0) writeln(s);\n"
     "}\n",
     {{"if", "keyword"}, {"\"d\"", "string"}, {"// entry", "comment"}, {"42", "number"}}},
    {"main.dart",
     "dart",
     "// entry\n"
     "void main() {\n"
     "  var n = 42;\n"
     "  final s = 'dart';\n"
     "  if (n > 0) {\n"
     "    print(s);\n"
     "  }\n"
     "}\n",
     {{"if", "keyword"}, {"'dart'", "string"}, {"// entry", "comment"}}},
    {"greeter.ex",
     "elixir",
     "# A module\n"
     "defmodule Greeter do\n"
     "  def hello(name) do\n"
     "    n = 42\n"
     "    \"Hello \" <> name\n"
     "  end\n"
     "end\n",
     {{"defmodule", "keyword"}, {"\"Hello", "string"}, {"# A module", "comment"}, {"42", "number"}}},
    {"shade.frag",
     "glsl",
     "// fragment colour\n"
     "#version 330\n"
     "uniform float scale;\n"
     "void main() {\n"
     "    float x = 1.5 * scale;\n"
     "    if (x > 2.0) discard;\n"
     "}\n",
     {{"if (", "keyword"}, {"// fragment", "comment"}, {"1.5", "number"}}},
    {"main.go",
     "go",
     "// Package main\n"
     "package main\n"
     "\n"
     "import \"fmt\"\n"
     "\n"
     "func main() {\n"
     "\tn := 42\n"
     "\tfmt.Println(\"hi\", n)\n"
     "}\n",
     {{"func", "keyword"}, {"\"hi\"", "string"}, {"// Package", "comment"}}},
    {"Main.hs",
     "haskell",
     "-- | entry point\n"
     "module Main where\n"
     "\n"
     "main :: IO ()\n"
     "main = do\n"
     "  let n = 42\n"
     "  if n > 0 then putStrLn \"yes\" else return ()\n",
     {{"module", "keyword"}, {"if", "keyword"}, {"\"yes\"", "string"}, {"-- |", "comment"}}},
    {"index.html",
     "html",
     "<!DOCTYPE html>\n"
     "<!-- the page -->\n"
     "<html>\n"
     "<body class=\"main\">\n"
     "<p>Hello</p>\n"
     "</body>\n"
     "</html>\n",
     {{"body", "tag.name"}, {"main\"", "tag.string"}, {"<!-- the", "tag.comment"}}},
    {"Main.java",
     "java",
     "// entry\n"
     "public class Main {\n"
     "    public static void main(String[] args) {\n"
     "        int n = 42;\n"
     "        String s = \"java\";\n"
     "        if (n > 0) System.out.println(s);\n"
     "    }\n"
     "}\n",
     {{"if", "keyword"}, {"\"java\"", "string"}, {"// entry", "comment"}}},
    {"app.js",
     "javascript",
     "// entry\n"
     "const n = 42;\n"
     "function greet(name) {\n"
     "  return \"hi \" + name;\n"
     "}\n"
     "if (n > 0) console.log(greet(\"x\"));\n",
     {{"return", "keyword"}, {"\"hi", "string"}, {"// entry", "comment"}}},
    {"data.json",
     "json",
     "{\n"
     "  \"name\": \"zyq\",\n"
     "  \"count\": 42,\n"
     "  \"tags\": [\"a\", \"b\"],\n"
     "  \"ok\": true\n"
     "}\n",
     // Keys and values are told apart.
     {{"\"name\"", "property"}, {"\"zyq\"", "string"}, {"\"a\"", "string"}, {"42", "number"}}},
    {"square.jl",
     "julia",
     "# square\n"
     "function square(x)\n"
     "    return x * x\n"
     "end\n"
     "s = \"julia\"\n"
     "if square(3) > 5\n"
     "    println(s)\n"
     "end\n",
     {{"function", "keyword"}, {"return", "keyword"}, {"\"julia\"", "string"}, {"# square", "comment"}}},
    {"Main.kt",
     "kotlin",
     "// entry\n"
     "fun main() {\n"
     "    val n = 42\n"
     "    val s = \"kotlin\"\n"
     "    if (n > 0) println(s)\n"
     "}\n",
     {{"fun", "keyword"}, {"if", "keyword"}, {"\"kotlin\"", "string"}, {"// entry", "comment"}}},
    {"paper.tex",
     "latex",
     "% A comment\n"
     "\\documentclass{article}\n"
     "\\usepackage{amsmath}\n"
     "\\begin{document}\n"
     "\\section{Intro}\n"
     "Hello $x^2$ world.\n"
     "\\end{document}\n",
     {{"\\begin", "keyword"}, {"\\section", "keyword"}, {"{article}", "string"}, {"% A", "comment"}}},
    // The one grammar of ABI 15: a row that fails here while the others pass points at the runtime.
    {"square.ll",
     "llvm",
     "; square of a number\n"
     "@name = private constant [3 x i8] c\"hi\\00\"\n"
     "define i32 @square(i32 %x) {\n"
     "entry:\n"
     "  %r = mul nsw i32 %x, 42\n"
     "  ret i32 %r\n"
     "}\n",
     {{"define", "keyword"}, {"ret", "keyword"}, {"c\"hi", "string"}, {"; square", "comment"}, {"42", "number"}}},
    {"greet.lua",
     "lua",
     "-- greeting\n"
     "local n = 42\n"
     "local function greet(name)\n"
     "  return \"hi \" .. name\n"
     "end\n"
     "if n > 0 then print(greet(\"x\")) end\n",
     {{"local", "keyword"}, {"return", "keyword"}, {"\"hi", "string"}, {"-- greeting", "comment"}}},
    {"Makefile",
     "make",
     "# build rules\n"
     "CC = gcc\n"
     "all: main.o\n"
     "\t$(CC) -o app main.o\n"
     "ifeq ($(CC),gcc)\n"
     "CFLAGS = -O2\n"
     "endif\n",
     {{"ifeq", "keyword"}, {"# build", "comment"}}},
    {"notes.md",
     "markdown",
     "# Title\n"
     "\n"
     "Some text here.\n"
     "\n"
     "```c\n"
     "int x = 1;\n"
     "```\n"
     "\n"
     "```nosuch\n"
     "plain words\n"
     "```\n",
     // Headings take the keyword style; a block in a language the fence names (by name or by extension) is
     // coloured by that language's grammar, any other block takes the string style.
     {{"Title", "keyword"}, {"int x", "type"}, {"x =", "(none)"}, {"1;", "number"}, {"plain words", "string"}}},
    {"",
     "matlab",
     "% compute\n"
     "function y = square(x)\n"
     "  y = x .^ 2;\n"
     "end\n"
     "s = 'matlab';\n"
     "if square(3) > 5\n"
     "  disp(s);\n"
     "end\n",
     {{"function", "keyword"}, {"if", "keyword"}, {"'matlab'", "string"}, {"% compute", "comment"}}},
    {"main.m",
     "objc",
     "// entry\n"
     "#import <Foundation/Foundation.h>\n"
     "int main(void) {\n"
     "    NSString *s = @\"objc\";\n"
     "    if (s != nil) return 0;\n"
     "    return 1;\n"
     "}\n",
     {{"if", "keyword"}, {"return", "keyword"}, {"@\"objc\"", "string"}, {"// entry", "comment"}}},
    {"square.ml",
     "ocaml",
     "(* square *)\n"
     "let square x = x * x\n"
     "let () =\n"
     "  let s = \"ocaml\" in\n"
     "  if square 3 > 5 then print_endline s\n",
     {{"let", "keyword"}, {"if", "keyword"}, {"\"ocaml\"", "string"}, {"(* square", "comment"}}},
    {"hello.pas",
     "pascal",
     "{ greeting }\n"
     "program Hello;\n"
     "var n: Integer;\n"
     "begin\n"
     "  n := 42;\n"
     "  if n > 0 then\n"
     "    WriteLn('pascal');\n"
     "end.\n",
     {{"program", "keyword"}, {"if", "keyword"}, {"'pascal'", "string"}, {"{ greeting", "comment"}}},
    {"greet.pl",
     "perl",
     "# greeting\n"
     "use strict;\n"
     "my $n = 42;\n"
     "my $s = \"perl\";\n"
     "sub f { return $n; }\n"
     "if ($n > 0) { print $s; }\n",
     {{"use", "keyword"}, {"sub", "keyword"}, {"\"perl\"", "string"}, {"# greeting", "comment"}, {"42", "number"}}},
    {"index.php",
     "php",
     "<html>\n"
     "<!-- page -->\n"
     "<?php\n"
     "// greet\n"
     "function greet($name) {\n"
     "    return \"hi \" . $name;\n"
     "}\n"
     "echo greet(\"x\");\n"
     "?>\n"
     "</html>\n",
     // The text around the PHP code is HTML, coloured by the injected HTML grammar.
     {{"function", "keyword"},
      {"return", "keyword"},
      {"\"hi", "string"},
      {"// greet", "comment"},
      {"html>", "tag.name"},
      {"<!-- page", "tag.comment"}}},
    {"greet.ps1",
     "powershell",
     "# greeting\n"
     "$n = 42\n"
     "function Greet($name) {\n"
     "    return \"hi $name\"\n"
     "}\n"
     "if ($n -gt 0) { Write-Output (Greet \"x\") }\n",
     {{"function", "keyword"}, {"if", "keyword"}, {"\"hi", "string"}, {"# greeting", "comment"}}},
    {"greet.py",
     "python",
     "# greeting\n"
     "def greet(name):\n"
     "    return \"hi \" + name\n"
     "\n"
     "n = 42\n"
     "if n > 0:\n"
     "    print(greet(\"x\"))\n",
     {{"def", "keyword"}, {"\"hi", "string"}, {"# greeting", "comment"}}},
    {"square.r",
     "r",
     "# square\n"
     "square <- function(x) {\n"
     "  x * x\n"
     "}\n"
     "s <- \"r\"\n"
     "if (square(3) > 5) print(s)\n",
     {{"function", "keyword"}, {"if", "keyword"}, {"\"r\"", "string"}, {"# square", "comment"}}},
    {"greet.rb",
     "ruby",
     "# greeting\n"
     "def greet(name)\n"
     "  \"hi #{name}\"\n"
     "end\n"
     "n = 42\n"
     "if n > 0\n"
     "  puts greet(\"x\")\n"
     "end\n",
     {{"def", "keyword"}, {"if", "keyword"}, {"\"hi", "string"}, {"# greeting", "comment"}}},
    {"main.rs",
     "rust",
     "// entry\n"
     "fn main() {\n"
     "    let n = 42;\n"
     "    let s = \"rust\";\n"
     "    if n > 0 {\n"
     "        println!(\"{}\", s);\n"
     "    }\n"
     "}\n",
     {{"fn", "keyword"}, {"\"rust\"", "string"}, {"// entry", "comment"}}},
    {"Main.scala",
     "scala",
     "// entry\n"
     "object Main {\n"
     "  def main(args: Array[String]): Unit = {\n"
     "    val n = 42\n"
     "    val s = \"scala\"\n"
     "    if (n > 0) println(s)\n"
     "  }\n"
     "}\n",
     {{"object", "keyword"}, {"if", "keyword"}, {"\"scala\"", "string"}, {"// entry", "comment"}}},
    {"names.sql",
     "sql",
     "-- names\n"
     "SELECT name, 42 AS n\n"
     "FROM users\n"
     "WHERE name = 'zyq'\n"
     "ORDER BY name;\n",
     {{"SELECT", "keyword"}, {"WHERE", "keyword"}, {"'zyq'", "string"}, {"-- names", "comment"}}},
    {"main.swift",
     "swift",
     "// entry\n"
     "let n = 42\n"
     "let s = \"swift\"\n"
     "func greet(_ name: String) -> String {\n"
     "    return \"hi \" + name\n"
     "}\n"
     "if n > 0 { print(greet(s)) }\n",
     {{"func", "keyword"}, {"if n", "keyword"}, {"\"swift\"", "string"}, {"// entry", "comment"}}},
    {"mine.syntaxzyq",
     "syntaxzyq",
     "; strings and keywords\n"
     "(string) @string\n"
     "[\"if\" \"else\"] @keyword\n"
     "((identifier) @type\n"
     " (#match? @type \"^[A-Z]\"))\n",
     {{"match?", "keyword"}, {"\"^[A-Z]\"", "string"}, {"; strings", "comment"}}},
    {"app.ts",
     "typescript",
     "// entry\n"
     "const n: number = 42;\n"
     "function greet(name: string): string {\n"
     "  return \"hi \" + name;\n"
     "}\n"
     "if (n > 0) console.log(greet(\"x\"));\n",
     {{"function", "keyword"}, {"\"hi", "string"}, {"// entry", "comment"}}},
    {"config.xml",
     "xml",
     "<?xml version=\"1.0\"?>\n"
     "<!-- config -->\n"
     "<root id=\"main\">\n"
     "  <item>text</item>\n"
     "</root>\n",
     {{"root", "tag.name"}, {"main\"", "tag.string"}, {"<!-- config", "tag.comment"}}},
    {"settings.yaml",
     "yaml",
     "# settings\n"
     "name: \"zyq\"\n"
     "count: 42\n"
     "tags:\n"
     "  - a\n"
     "  - b\n"
     "enabled: true\n",
     // Keys and values are told apart, as in JSON.
     {{"name", "property"}, {"\"zyq\"", "string"}, {"# settings", "comment"}, {"42", "number"}}},
    {"main.zig",
     "zig",
     "// entry\n"
     "const std = @import(\"std\");\n"
     "pub fn main() void {\n"
     "    const n: i32 = 42;\n"
     "    if (n > 0) std.debug.print(\"zig\\n\", .{});\n"
     "}\n",
     {{"fn", "keyword"}, {"if", "keyword"}, {"\"zig", "string"}, {"// entry", "comment"}}},
};

QString LanguageOf(const RSyntax* syntax)
{
    return R_GetBaseNameNoExt(syntax->fDLLFile).mid(int(qstrlen("libtree-sitter-")));
}

} // namespace

class SyntaxAllLanguages : public SyntaxTreeFixture, public ::testing::WithParamInterface<LanguageSample>
{
protected:
    void SetUp() override
    {
        SyntaxTreeFixture::SetUp();
        // A colour of its own for every style that has one, so that a text coloured by another style is told
        // apart; the styles without colour ("variable", "field") stay without, as in the shipped themes.
        for (size_t i = 0; i < gTheme->fStyles.size(); ++i) {
            RSyntaxStyle& style = *gTheme->fStyles[i];
            if (style.fColor.fore != gColorNone)
                style.fColor = RTextColor(RColor(0x100000 + i), gColorNone);
            style.fBold = 0;
        }
    }

    // The syntax a file of that name opens with: the first whose masks match, as the main window picks it.
    static RSyntax* ByMask(const QString& fileName)
    {
        for (RSyntax* syntax : R_SyntaxList().Items())
            if (!syntax->fFileMask.isEmpty() && R_MatchMaskMultiple(syntax->fFileMask, fileName, true, 1))
                return syntax;
        return nullptr;
    }

    static std::string StyleAt(RColor fore)
    {
        for (size_t i = 0; i < gTheme->fStyles.size(); ++i)
            if (RColor(0x100000 + i) == (fore & 0xFFFFFF))
                return gTheme->fStyles[i]->fName.toStdString();
        return "(none)";
    }
};

TEST_P(SyntaxAllLanguages, ASampleFileParsesAndTakesTheThemesStyles)
{
    const LanguageSample& c = GetParam();
    RSyntax* syntax = nullptr;
    if (*c.file) {
        syntax = ByMask(QString::fromUtf8(c.file));
    } else {
        for (RSyntax* s : R_SyntaxList().Items())
            if (LanguageOf(s) == QLatin1String(c.language))
                syntax = s;
    }
    ASSERT_NE(syntax, nullptr) << c.file;
    ASSERT_EQ(LanguageOf(syntax), QLatin1String(c.language));
    // The library the build made, and the definition file installed from the shipped archive.
    ASSERT_EQ(syntax->CreateMaps(), 0) << Warnings().join('\n').toStdString();
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join('\n').toStdString();
    ASSERT_NE(syntax->fHighlightMap, nullptr);
    ASSERT_NE(syntax->fHighlightMap->fQuery, nullptr);

    const QByteArray text(c.text);
    const std::string tree = ParseDirectly(syntax, text);
    EXPECT_EQ(tree.find("ERROR"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("MISSING"), std::string::npos) << tree;

    RSyntaxTree* piece = TreeOver(OpenBytes(text), syntax);
    std::vector<RTextColor> colours(size_t(text.size()), RTextColor(gColorNone, gColorNone));
    piece->ApplySyntaxHighlighting(0, text.size(), reinterpret_cast<const unsigned char*>(text.constData()),
                                   colours.data());
    // Injected languages are parsed after their host: a second round paints them.
    Settle();
    for (int round = 0; round < 2; ++round) {
        std::fill(colours.begin(), colours.end(), RTextColor(gColorNone, gColorNone));
        piece->ApplySyntaxHighlighting(0, text.size(), reinterpret_cast<const unsigned char*>(text.constData()),
                                       colours.data());
        Settle();
    }
    for (const auto& [probe, style] : c.probes) {
        const qsizetype at = text.indexOf(probe);
        ASSERT_GE(at, 0) << probe;
        // "(none)": no style of the theme, the text's own colour.
        if (std::string_view(style) != "(none)") {
            ASSERT_GE(R_FindSyntaxStyle(QString::fromLatin1(style)), 0) << style;
        }
        EXPECT_EQ(StyleAt(colours[size_t(at)].fore), style) << "at " << probe;
    }
}

INSTANTIATE_TEST_SUITE_P(, SyntaxAllLanguages, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<LanguageSample>& info) {
                             return QString::fromLatin1(info.param.language).replace('-', '_').toStdString();
                         });

// Every built-in language has a grammar library beside the program and a definition file in the archive, but for
// the few that none is published for; a row dropped from the grammar list shows here.
class SyntaxAllLanguagesShipped : public SyntaxTreeFixture
{
};

TEST_F(SyntaxAllLanguagesShipped, EveryBuiltInLanguageButTheFewWithoutAGrammarShipsOne)
{
    QStringList missing;
    QStringList sampled;
    for (const LanguageSample& c : kSamples)
        sampled << QString::fromLatin1(c.language);
    for (RSyntax* syntax : R_SyntaxList().Items()) {
        const QString language = LanguageOf(syntax);
        if (!QFileInfo::exists(GrammarDir() + QStringLiteral("/libtree-sitter-%1.so").arg(language)))
            missing << language;
        else
            EXPECT_TRUE(sampled.contains(language)) << "no sample for " << language.toStdString();
    }
    missing.sort();
    EXPECT_EQ(missing, kWithoutGrammar);
}
