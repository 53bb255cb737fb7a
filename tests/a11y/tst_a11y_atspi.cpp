// The built program as a screen reader meets it: on a private X display with
// a window manager, a private D-Bus session and the AT-SPI bus that
// at-spi2-core starts on it, the program runs with Qt's bridge switched on,
// and atspi_reader.py (pyatspi, with Debian's /usr/bin/python3) finds it,
// walks its tree, follows the focus through the Tab order, picks a brick with
// an arrow key, sets a count through the value interface, presses
// "Расчитать" and the site link by their actions and reads the pane.
//
// What the reader must meet comes from the form's own tables and is handed
// to it as one JSON file: every control's role, name, description, text and
// enabled state, the Tab order, and the report the engine computes for what
// the reader does. Where no X server, D-Bus daemon, AT-SPI bus launcher or
// pyatspi is to be had, the check is reported as skipped.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <string>

#include "engine/form_data.h"
#include "tests/a11y/expected.h"
#include "tests/e2e/atspi_bus.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"
#include "tests/support/form_golden.h"
#include "tests/support/tools.h"

using namespace brickcalc;
using namespace brickcalc::e2e;

namespace {

const QString kReader = QStringLiteral(BRICKCALC_A11Y_READER);
const QString kPython = QStringLiteral("/usr/bin/python3");

// Disabled at the first display: every optional group is folded.
const char* const kFirstDisabled[] = {
    "Edit_FrontWidth",   "Edit_FrontLong",   "CheckBox_FrontS",  "Edit_FrontS",  "ComboBox_Window",
    "Edit_WindowHeight", "Edit_WindowWidth", "CheckBox_WindowS", "Edit_WindowS", "ComboBox_Door",
    "Edit_DoorHeight",   "Edit_DoorWidth",   "CheckBox_DoorS",   "Edit_DoorS",
};

QJsonArray Strings(const QStringList& list) {
    QJsonArray array;
    for (const QString& s : list) {
        array.append(s);
    }
    return array;
}

// What an input shows at the first display: its text or its item.
QString FirstText(const TInputControl& control, const TControlValues& values) {
    switch (control.kind) {
        case TInputKind::Edit:
        case TInputKind::Count:
            return QString::fromStdString(values.*control.text);
        case TInputKind::List:
            return FromUtf8(control.items()[static_cast<std::size_t>(values.*control.item)]);
        case TInputKind::Tick:
            break;
    }
    return {};
}

// Debian's Python with Debian's modules, whatever Python the test's own
// environment points to.
QProcessEnvironment PythonEnvironment(QProcessEnvironment env) {
    env.remove(QStringLiteral("PYTHONHOME"));
    env.remove(QStringLiteral("PYTHONPATH"));
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

// What the reader does: the next brick with an arrow key on the closed
// list, two windows through the count's value, then the calculation.
constexpr int kBrick = 2;
constexpr int kWindows = 2;
TControlValues ReaderValues() {
    TControlValues values = FirstDisplayValues();
    values.ComboBox_Brick = kBrick;
    ApplyPreset(TControlId::ComboBox_Brick, kBrick, values);
    values.CSpinEdit_WindowCount = std::to_string(kWindows);
    return values;
}

bool IsFirstDisabled(std::string_view name) {
    for (const char* disabled : kFirstDisabled) {
        if (name == disabled) {
            return true;
        }
    }
    return false;
}

}  // namespace

class TestA11yAtspi : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();

    void readByAScreenReader();

  private:
    QProcessEnvironment Environment() const;
    QJsonObject Expectations(const QString& openedFile) const;

    TXSession x_;
    TAtspiBus bus_;
};

void TestA11yAtspi::initTestCase() {
    E2E_START_DESKTOP(x_);
    QString why;
    if (!test::RunTool(kPython, {QStringLiteral("-c"), QStringLiteral("import pyatspi")},
                       PythonEnvironment(QProcessEnvironment::systemEnvironment()), nullptr,
                       &why)) {
        QSKIP(qPrintable(
            NoAtspiBus(QStringLiteral("no pyatspi for ") + kPython + QStringLiteral(": ") + why)));
    }
    // A private session bus; the AT-SPI bus launcher is started on it by
    // D-Bus activation when the program or the reader first asks for it.
    if (!bus_.start(x_.environment(), &why)) {
        QSKIP(qPrintable(NoAtspiBus(why)));
    }
}

void TestA11yAtspi::cleanupTestCase() {
    bus_.stop();
    x_.stop();
}

QProcessEnvironment TestA11yAtspi::Environment() const {
    QProcessEnvironment env = WithAccessibilityBridge(bus_.environment(ProgramEnvironment(x_)));
    // The site link's "open" goes to a stand-in for the desktop's opener,
    // which writes down the address it is given.
    env.insert(QStringLiteral("PATH"), bus_.filePath(QStringLiteral("bin")) + QLatin1Char(':') +
                                           env.value(QStringLiteral("PATH")));
    return env;
}

QJsonObject TestA11yAtspi::Expectations(const QString& openedFile) const {
    const TControlValues first = FirstDisplayValues();
    QJsonArray controls;
    for (const TControlRow& row : FormLayout()) {
        QJsonObject c{
            {QStringLiteral("id"), FromUtf8(row.name)},
            {QStringLiteral("parent"), FromUtf8(ControlName(row.parent))},
            {QStringLiteral("role"), a11y::AtspiRole(row.kind)},
            {QStringLiteral("name"), a11y::ExpectedName(row)},
            {QStringLiteral("description"), a11y::ExpectedDescription(row)},
        };
        if (const TInputControl* input = FindFormControl(row.name)) {
            c.insert(QStringLiteral("enabled"), !IsFirstDisabled(row.name));
            if (input->kind != TInputKind::Tick) {
                c.insert(QStringLiteral("text"), FirstText(*input, first));
            }
        }
        if (row.kind == TControlKind::RichEdit) {
            c.insert(QStringLiteral("text"), QString());
        }
        controls.append(c);
    }

    const TExpectedReport report = ExpectedReport(ReaderValues());
    QStringList tabs;
    // Round the tab order once, back to where it started.
    for (const std::string_view id : golden::kTabOrder) {
        tabs << FromUtf8(id);
    }
    tabs << tabs.first();
    return {
        {QStringLiteral("caption"), ExpectedCaption(QStringLiteral(BRICKCALC_E2E_SITE),
                                                    QStringLiteral(BRICKCALC_E2E_VERSION))},
        {QStringLiteral("controls"), controls},
        {QStringLiteral("tabOrder"), Strings(tabs)},
        {QStringLiteral("brick"),
         QJsonObject{{QStringLiteral("list"), QStringLiteral("ComboBox_Brick")},
                     {QStringLiteral("item"), FromUtf8(BrickItems()[kBrick])},
                     {QStringLiteral("image"), QStringLiteral("ImageBrick")},
                     {QStringLiteral("imageName"),
                      QStringLiteral("Кирпич: ") + FromUtf8(BrickItems()[kBrick])},
                     {QStringLiteral("edit"), QStringLiteral("Edit_BrickHeight")},
                     {QStringLiteral("editText"),
                      QString::fromStdString(ReaderValues().Edit_BrickHeight)}}},
        {QStringLiteral("count"),
         QJsonObject{{QStringLiteral("id"), QStringLiteral("CSpinEdit_WindowCount")},
                     {QStringLiteral("value"), kWindows},
                     {QStringLiteral("opens"), QStringLiteral("ComboBox_Window")}}},
        {QStringLiteral("calculate"), QStringLiteral("ButtonCalc")},
        {QStringLiteral("report"), report.lines.join(QLatin1Char('\n'))},
        {QStringLiteral("link"), QStringLiteral("LabelSite")},
        {QStringLiteral("siteLink"), a11y::SiteLink()},
        {QStringLiteral("opened"), openedFile},
    };
}

void TestA11yAtspi::readByAScreenReader() {
    const TExpectedReport check = ExpectedReport(ReaderValues());
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));

    // The stand-in opener.
    QVERIFY(QDir(bus_.filePath(QString())).mkpath(QStringLiteral("bin")));
    const QString opened = bus_.filePath(QStringLiteral("opened.txt"));
    const QString opener = bus_.filePath(QStringLiteral("bin/xdg-open"));
    {
        QFile script(opener);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$BRICKCALC_A11Y_OPENED\"\n");
    }
    QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const QString expectations = bus_.filePath(QStringLiteral("expected.json"));
    {
        QFile file(expectations);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(Expectations(opened)).toJson());
    }

    QProcessEnvironment env = Environment();
    env.insert(QStringLiteral("BRICKCALC_A11Y_OPENED"), opened);
    TProgram program(x_);
    QString id;
    // The keys the reader presses go to the window, which this activates.
    E2E_DO(LaunchBrickcalc(x_, program, env, &id, E2E_ERR));

    QString said;
    QString error;
    const bool read = test::RunTool(kPython, {kReader, expectations}, PythonEnvironment(env), &said,
                                    &error, 300000);
    QVERIFY2(read, qPrintable(error + QStringLiteral("\nprogram: ") + program.output()));
    qInfo().noquote() << said;

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

QTEST_GUILESS_MAIN(TestA11yAtspi)
#include "tst_a11y_atspi.moc"
