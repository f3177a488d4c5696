#include "RCompile.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "ReadFunctionText.h"
#include "TemplateTestDriver.h"
#include "TemplateTreeDump.h"

#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>

// The template that the writing-templates tutorial builds lesson by lesson, run on its sample data file.

namespace {

// The tutorial's code fragments as plain text, by their index in the tutorial's table.
const char* Fragment(int index)
{
    switch (index) {
    case 0:
        return "int fileID;\n";
    case 1:
        return "float version;\n";
    case 2:
        return "int blockOffset[4];\n";
    case 3:
        return "string description;\n";
    case 4:
        return "int fileID <format=hex>;\n";
    case 5:
        return "struct HEADER {\n"
               "    int fileID <format=hex>;\n"
               "    float version;\n"
               "    int blockOffset[4];\n"
               "    string description;\n";
    case 6:
        return "} headerInfo;\n";
    case 7:
        return "} headerInfo <bgcolor=cLtBlue>;\n";
    case 8:
        return "} headerInfo <style=sHeading1>;\n";
    case 9:
        return "LittleEndian();\n"
               "\n";
    case 10:
        return "if( version > 3.0 )\n"
               "    int extraData;\n";
    case 11:
        return "    if( version > 3.0 )\n"
               "        int extraData;\n";
    case 12:
        return "// Pre-reading data using ReadInt\n"
               "struct OPTION1 { int tag; uchar data[8]; };\n"
               "struct OPTION2 { int tag; uint64 data; };\n"
               "if( ReadInt( FTell() ) == 1 )\n"
               "    struct OPTION1 opt1;\n"
               "else\n"
               "    struct OPTION2 opt2;\n";
    case 13:
        return "\n";
    case 14:
        return "// Duplicate array\n"
               "double value;\n"
               "double value;\n"
               "double value;\n";
    case 15:
        return "local int pos;\n";
    case 16:
        return "// Out-of-order reading using FSeek\n"
               "local int pos;\n"
               "local int i;\n"
               "struct DATABLOCK {\n"
               "    int dataID;\n"
               "    uchar dataArray[16];\n"
               "};\n"
               "pos = FTell(); // save read position\n";
    case 17:
        return "for( i = 0; i < 4; i++ ) {\n"
               "    FSeek( headerInfo.blockOffset[i] );\n"
               "    DATABLOCK data;\n"
               "}\n"
               "FSeek( pos );  // restore read position\n"
               "\n";
    case 18:
        return "for( i = 0; i < 4; i++ ) {\n"
               "    FSeek( headerInfo.blockOffset[i] );\n"
               "    DATABLOCK data <read=ReadDataBlock>;\n"
               "}\n"
               "FSeek( pos );  // restore read position\n"
               "\n"
               "// Custom read function\n"
               "string ReadDataBlock( DATABLOCK &d )\n"
               "{\n"
               "    string str;\n"
               "    SPrintf( str, \"ID = '%d'\", d.dataID );\n"
               "    return str;\n"
               "}\n";
    default:
        ADD_FAILURE() << "no tutorial fragment " << index;
        return "";
    }
}

// What a lesson's "Insert Text" button writes below the template's comment header.
QByteArray Lesson(std::initializer_list<int> fragments)
{
    QByteArray text;
    for (const int index : fragments)
        text += Fragment(index);
    return text;
}

// The last lesson: the whole tutorial template.
QByteArray FinalTemplate()
{
    return Lesson({9, 5, 11, 8, 13, 12, 13, 14, 13, 16, 18});
}

// The sample's layout, little-endian: a header (ID, float version, four block offsets, a zero-terminated
// description, and an extra int when the version is above 3), a tagged option of 12 bytes, three doubles, then
// four 20-byte data blocks (ID + 16 bytes) placed out of order so that only the offsets find them.
struct Sample
{
    float version;
    int optionTag;
};

void PutInt(QByteArray* bytes, qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes->append(raw, 4);
}

void PutDouble(QByteArray* bytes, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    char raw[8];
    qToLittleEndian(bits, raw);
    bytes->append(raw, 8);
}

QByteArray TutorialData(const Sample& sample)
{
    const QByteArray description("Tutorial sample");
    const int headerSize = 4 + 4 + 16 + int(description.size()) + 1 + (sample.version > 3.0f ? 4 : 0);
    const int blocksStart = headerSize + 12 + 24;
    // Block k (in file order) holds ID 100 + k; the header lists them in the order 2, 0, 3, 1.
    const int order[4] = {2, 0, 3, 1};

    QByteArray bytes;
    PutInt(&bytes, 0x54555431);
    quint32 versionBits;
    std::memcpy(&versionBits, &sample.version, 4);
    PutInt(&bytes, qint32(versionBits));
    for (const int k : order)
        PutInt(&bytes, blocksStart + 20 * k);
    bytes += description;
    bytes += '\0';
    if (sample.version > 3.0f)
        PutInt(&bytes, 77);

    PutInt(&bytes, sample.optionTag);
    for (int i = 0; i < 8; i++)
        bytes += char('A' + i);

    PutDouble(&bytes, 1.5);
    PutDouble(&bytes, -2.25);
    PutDouble(&bytes, 1e10);

    for (int k = 0; k < 4; k++) {
        PutInt(&bytes, 100 + k);
        for (int i = 0; i < 16; i++)
            bytes += char(16 * k + i);
    }
    EXPECT_EQ(bytes.size(), blocksStart + 80);
    return bytes;
}

// The tree dump with the text of each variable's read function after its line, as the results view shows it.
void AppendReadTexts(RCompile& compile, RQuickList* list, QStringList* lines, int* next)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); i++) {
        auto* variable = static_cast<RVariable*>(list->Get(i));
        const int line = (*next)++;
        const QString text = R_ReadFunctionText(&compile, variable);
        if (!text.isNull() && line < lines->size())
            (*lines)[line] += " read=\"" + text + "\"";
        if (variable->children && !variable->IsReference())
            AppendReadTexts(compile, variable->children, lines, next);
    }
}

QString DumpWithReadTexts(RCompile& compile)
{
    QStringList lines = DumpVariableTree(compile).split('\n');
    int next = 0;
    AppendReadTexts(compile, compile.variables.get(), &lines, &next);
    return lines.join('\n');
}

struct TutorialCase
{
    const char* name;
    Sample sample;
    int truncateTo; // keep this many bytes of the sample; -1 keeps all
    const char* dump;
    const char* message; // expected in the output; "" for a clean run
    int startResult;
};

void PrintTo(const TutorialCase& c, std::ostream* os)
{
    *os << c.name;
}

// The whole template, its custom read text included, on the sample in both header versions and option tags, and
// on a sample cut inside the third block read: the variables made before the end-of-file error stay.
const TutorialCase kTutorialCases[] = {
    {"NewVersionWithFirstOption",
     {3.5f, 1},
     -1,
     R"dump(headerInfo#-1 HEADER start=0 size=44 count=-1 -
  fileID#-1 int start=0 size=4 count=-1 - = 1414878257
  version#-1 float start=4 size=4 count=-1 - = 3.5
  blockOffset#-1 int start=8 size=16 count=4 - = [120,80,140,100]
  description#-1 string start=24 size=16 count=16 - = "Tutorial sample\x00"
  extraData#-1 int start=40 size=4 count=-1 - = 77
opt1#-1 OPTION1 start=44 size=12 count=-1 -
  tag#-1 int start=44 size=4 count=-1 - = 1
  data#-1 uchar start=48 size=8 count=8 - = "ABCDEFGH"
value#0 double start=56 size=8 count=-1 - = 1.5
value#1 double start=64 size=8 count=-1 - = -2.25
value#2 double start=72 size=8 count=-1 - = 10000000000
pos#-1 int start=0 size=0 count=-1 L = 80
i#-1 int start=0 size=0 count=-1 L = 4
data#0 DATABLOCK start=120 size=20 count=-1 - read="ID = '102'"
  dataID#-1 int start=120 size=4 count=-1 - = 102
  dataArray#-1 uchar start=124 size=16 count=16 - = " !\x22#$%&'()*+,-./"
data#1 DATABLOCK start=80 size=20 count=-1 - read="ID = '100'"
  dataID#-1 int start=80 size=4 count=-1 - = 100
  dataArray#-1 uchar start=84 size=16 count=16 - = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
data#2 DATABLOCK start=140 size=20 count=-1 - read="ID = '103'"
  dataID#-1 int start=140 size=4 count=-1 - = 103
  dataArray#-1 uchar start=144 size=16 count=16 - = "0123456789:;<=>?"
data#3 DATABLOCK start=100 size=20 count=-1 - read="ID = '101'"
  dataID#-1 int start=100 size=4 count=-1 - = 101
  dataArray#-1 uchar start=104 size=16 count=16 - = "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"
)dump",
     "",
     0},
    {"OldVersionWithSecondOption",
     {2.0f, 2},
     -1,
     R"dump(headerInfo#-1 HEADER start=0 size=40 count=-1 -
  fileID#-1 int start=0 size=4 count=-1 - = 1414878257
  version#-1 float start=4 size=4 count=-1 - = 2
  blockOffset#-1 int start=8 size=16 count=4 - = [116,76,136,96]
  description#-1 string start=24 size=16 count=16 - = "Tutorial sample\x00"
opt2#-1 OPTION2 start=40 size=12 count=-1 -
  tag#-1 int start=40 size=4 count=-1 - = 2
  data#-1 uint64 start=44 size=8 count=-1 - = 5208208757389214273
value#0 double start=52 size=8 count=-1 - = 1.5
value#1 double start=60 size=8 count=-1 - = -2.25
value#2 double start=68 size=8 count=-1 - = 10000000000
pos#-1 int start=0 size=0 count=-1 L = 76
i#-1 int start=0 size=0 count=-1 L = 4
data#0 DATABLOCK start=116 size=20 count=-1 - read="ID = '102'"
  dataID#-1 int start=116 size=4 count=-1 - = 102
  dataArray#-1 uchar start=120 size=16 count=16 - = " !\x22#$%&'()*+,-./"
data#1 DATABLOCK start=76 size=20 count=-1 - read="ID = '100'"
  dataID#-1 int start=76 size=4 count=-1 - = 100
  dataArray#-1 uchar start=80 size=16 count=16 - = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
data#2 DATABLOCK start=136 size=20 count=-1 - read="ID = '103'"
  dataID#-1 int start=136 size=4 count=-1 - = 103
  dataArray#-1 uchar start=140 size=16 count=16 - = "0123456789:;<=>?"
data#3 DATABLOCK start=96 size=20 count=-1 - read="ID = '101'"
  dataID#-1 int start=96 size=4 count=-1 - = 101
  dataArray#-1 uchar start=100 size=16 count=16 - = "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"
)dump",
     "",
     0},
    {"TruncatedInsideADataBlock",
     {3.5f, 1},
     150,
     R"dump(headerInfo#-1 HEADER start=0 size=44 count=-1 -
  fileID#-1 int start=0 size=4 count=-1 - = 1414878257
  version#-1 float start=4 size=4 count=-1 - = 3.5
  blockOffset#-1 int start=8 size=16 count=4 - = [120,80,140,100]
  description#-1 string start=24 size=16 count=16 - = "Tutorial sample\x00"
  extraData#-1 int start=40 size=4 count=-1 - = 77
opt1#-1 OPTION1 start=44 size=12 count=-1 -
  tag#-1 int start=44 size=4 count=-1 - = 1
  data#-1 uchar start=48 size=8 count=8 - = "ABCDEFGH"
value#0 double start=56 size=8 count=-1 - = 1.5
value#1 double start=64 size=8 count=-1 - = -2.25
value#2 double start=72 size=8 count=-1 - = 10000000000
pos#-1 int start=0 size=0 count=-1 L = 80
i#-1 int start=0 size=0 count=-1 L = 2
data#0 DATABLOCK start=120 size=20 count=-1 - read="ID = '102'"
  dataID#-1 int start=120 size=4 count=-1 - = 102
  dataArray#-1 uchar start=124 size=16 count=16 - = " !\x22#$%&'()*+,-./"
data#1 DATABLOCK start=80 size=20 count=-1 - read="ID = '100'"
  dataID#-1 int start=80 size=4 count=-1 - = 100
  dataArray#-1 uchar start=84 size=16 count=16 - = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
data#2 DATABLOCK start=140 size=0 count=-1 - read="ID = '103'"
  dataID#-1 int start=140 size=4 count=-1 - = 103
)dump",
     "Line 30: Template passed end of file at variable 'dataArray'.",
     -2},
};

class LangTutorialRun : public ::testing::TestWithParam<TutorialCase>
{
protected:
    TemplateTestDriver driver;
};

TEST_P(LangTutorialRun, DumpMatches)
{
    const TutorialCase& c = GetParam();
    QByteArray data = TutorialData(c.sample);
    if (c.truncateTo >= 0)
        data.truncate(c.truncateTo);
    driver.SetData(data);
    TemplateRunOptions options;
    options.templateName = QStringLiteral("Tutorial.bt");
    const TemplateRun run = driver.Run(FinalTemplate(), options);
    ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
    EXPECT_EQ(run.startResult, c.startResult) << run.output.toStdString();
    if (*c.message) {
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.message))) << run.output.toStdString();
    } else {
        EXPECT_TRUE(run.output.trimmed().isEmpty()) << run.output.toStdString();
    }
    // Reading the custom texts afterwards, as the results view does, must not fail.
    driver.receiver.log.clear();
    const QString dump = DumpWithReadTexts(driver.compile);
    EXPECT_TRUE(DumpMatches(dump, QString::fromLatin1(c.dump), c.name)) << dump.toStdString();
    EXPECT_TRUE(driver.receiver.PlainOutput().isEmpty()) << driver.receiver.PlainOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(LangTutorial, LangTutorialRun, ::testing::ValuesIn(kTutorialCases),
                         [](const ::testing::TestParamInfo<TutorialCase>& info) {
                             return std::string(info.param.name);
                         });

QString TopLevelNames(RCompile& compile)
{
    QStringList names;
    RQuickList* list = compile.variables.get();
    for (int i = 0; list && i < list->GetCount(); i++)
        names << QString::fromStdString(static_cast<RVariable*>(list->Get(i))->name);
    return names.join(' ');
}

// Every lesson's button writes a template that runs cleanly on the sample and declares what the lesson teaches.
TEST(LangTutorialLessons, EachInsertedTemplateRunsOnTheSample)
{
    const struct
    {
        const char* page;
        std::initializer_list<int> fragments;
        const char* topLevel;
    } lessons[] = {
        {"Simple", {0}, "fileID"},
        {"Simple2", {0, 1}, "fileID version"},
        {"Array", {0, 1, 2}, "fileID version blockOffset"},
        {"String", {0, 1, 2, 3}, "fileID version blockOffset description"},
        {"Format", {4, 1, 2, 3}, "fileID version blockOffset description"},
        {"Struct", {5, 6}, "headerInfo"},
        {"Colors", {5, 7}, "headerInfo"},
        {"Styles", {5, 8}, "headerInfo"},
        {"Endian", {9, 5, 8}, "headerInfo"},
        {"Conditional", {9, 5, 11, 8}, "headerInfo"},
        {"Preread", {9, 5, 11, 8, 13, 12}, "headerInfo opt1"},
        {"Duplicate", {9, 5, 11, 8, 13, 12, 13, 14}, "headerInfo opt1 value value value"},
        {"Local", {9, 5, 11, 8, 13, 12, 13, 14, 13, 15}, "headerInfo opt1 value value value pos"},
        {"Order",
         {9, 5, 11, 8, 13, 12, 13, 14, 13, 16, 17},
         "headerInfo opt1 value value value pos i data data data data"},
        {"Custom",
         {9, 5, 11, 8, 13, 12, 13, 14, 13, 16, 18},
         "headerInfo opt1 value value value pos i data data data data"},
    };
    TemplateTestDriver driver;
    driver.SetData(TutorialData({3.5f, 1}));
    for (const auto& lesson : lessons) {
        SCOPED_TRACE(lesson.page);
        const TemplateRun run = driver.Run(Lesson(lesson.fragments));
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.trimmed().isEmpty()) << run.output.toStdString();
        EXPECT_EQ(TopLevelNames(driver.compile), QString::fromLatin1(lesson.topLevel));
    }
}

} // namespace
