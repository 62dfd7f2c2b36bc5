#pragma once

// What the forms' layout tests share: the places their checks accept
// (controls a form puts over another on purpose, values of their full
// length that a form keeps cut, each with its reason) and the long texts
// they fill boxes with.

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <string>

namespace formlayout {

// Places where a form's layout puts a control so on purpose: the sheet
// code, the start of the finding's line (control path and kind), and why.
struct Placed
{
    const char* sheet;
    const char* finding; // the finding's line starts with this
    const char* reason;
};

const Placed kPlaced[] = {
    {"A170", "fraSpread_3/lblFuruiName1_0: covers sprBody_3", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_3/lblFuruiName1_1: covers sprBody_3", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_3/lblFuruiName1_2: covers sprBody_3", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_4/lblFuruiName2_0: covers sprBody_4", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_4/lblFuruiName2_1: covers sprBody_4", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_4/lblFuruiName2_2: covers sprBody_4", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_5/lblFuruiName3_0: covers sprBody_5", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_5/lblFuruiName3_1: covers sprBody_5", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_5/lblFuruiName3_2: covers sprBody_5", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_6/lblFuruiName4_0: covers sprBody_6", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_6/lblFuruiName4_1: covers sprBody_6", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_6/lblFuruiName4_2: covers sprBody_6", "the mixture names head these rows and columns as labels over the grid's own heads"},
    {"A170", "fraSpread_2/txtFuruiName_0: covers sprBody_2", "the mixture name boxes are the headings of their value columns, typed in the grid's heading line"},
    {"A170", "fraSpread_2/txtFuruiName_1: covers sprBody_2", "the mixture name boxes are the headings of their value columns, typed in the grid's heading line"},
    {"A170", "fraSpread_2/txtFuruiName_2: covers sprBody_2", "the mixture name boxes are the headings of their value columns, typed in the grid's heading line"},
    {"B010", "fraUkeoi/numTHNo: covers lblKakko", "the licence year is shown in the blank after the dash inside the caption's parentheses"},
    {"B010", "numBusuu: covers lblTyusaku_3", "the number of copies is typed into the blank of the statement, between its parentheses"},
    {"B010", "numGoukei: covers lblTyusaku_3", "the subcontracted total is typed into the blank of the statement, before its yen"},
    {"B100", "lblGijyutuCap: covers fraKouji", "the engineer line runs across the shown-only frame's last line: the typed kind, its caption, then the shown name"},
    {"B100", "txtGijyutusyurui: covers fraKouji", "the engineer kind is typed on the shown-only frame's last line, in the gap before its caption"},
};

inline bool listedIn(const Placed* table, size_t n, const std::string& sheet, const std::string& line)
{
    for (size_t i = 0; i < n; ++i)
        if (sheet.rfind(table[i].sheet, 0) == 0 && line.rfind(table[i].finding, 0) == 0)
            return true;
    return false;
}

// Places where a value of the length its box or column allows stays cut
// (the box or column holds fewer characters than it takes): the sheet, the
// finding's start, and why the form keeps it so.
const Placed kKeptCuts[] = {
    {"A240", "fraBody/sprBody: cell 20,", "the remark column is 11.2 or 13.6 characters wide by the sheet's row count, narrower than a remark of 30 characters on one of its one-line rows: it shows its start"},
    {"A360", "fraBody/sprBody: cell 13,", "a remark takes 255 characters, more than a line of its column or one of the sheet's 21 rows of one height can hold: it shows its start"},
    {"A350", "fraBody_0/sprBody_0: cell ", "the 説明 row takes the 30 characters the sheet stores, more than one of its nine point columns shows on its line: it shows its start (the grid's other rows hold numbers)"},
    {"A370", "fraBody/sprBody: cell 16,", "a remark takes 255 characters, more than a line of its column or one of the sheet's 21 rows of one height can hold: it shows its start"},
    {"A330", "fraBody/sprBody: cell 4,", "a manhole number takes the 60 characters its field stores, more than a line of its column holds: it shows its start"},
    // Head boxes of one line that take what their data fields hold (50, 100
    // or 255 characters), more than the line shows: left, each reads from
    // its start (the typed long-value table checks it).
    {"A010", "fraHead/txtKoujiBasyo:", "工事箇所 of 255 characters on one line"},
    {"A010", "fraHead/txtNaiyo:", "255 characters on one line"},
    {"A050", "fraSpread_0/txtRosen:", "路線名 of 255 characters on one line"},
    {"A070", "txtHead_0:", "255 characters on one line"},
    {"A070", "txtHead_1:", "255 characters on one line"},
    {"A090", "fraHead_0/txtLKouku:", "耕区番号 of 50 characters on one line"},
    {"A090", "fraHead_2/txtRKouku:", "耕区番号 of 50 characters on one line"},
    {"A170", "fraHinsitu/txtKojimei:", "255 characters on one line"},
    {"A170", "fraHinsitu/txtKojibasho:", "255 characters on one line"},
    {"A170", "fraHinsitu/txtUkeoi:", "255 characters on one line"},
    {"A170", "fraHinsitu/txtKantoku:", "255 characters on one line"},
    {"A180", "txtHead:", "名称 of 100 characters on one line"},
    {"A310", "fraFoot/txtFKikaku:", "50 characters on one line"},
    {"A340", "txtKoujiMei:", "工事名 of 255 characters on one line"},
    {"A340", "txtGyousya:", "施工業者 of 255 characters on one line"},
    {"A350", "fraBody_0/txtHead:", "ほ区番号 of 50 characters on one line"},
    {"A360", "fraBody/txtHoku:", "ほ区 of 50 characters on one line"},
};

// Whether the finding's control is a document box that shows its text from
// its start over its lines, the rest cut with "…": such a box is narrower
// than its limit by design and shows what it can of the value's start.
inline bool showsFromItsStart(QWidget& form, const std::string& control)
{
    const std::string name = control.substr(control.rfind('/') + 1);
    auto* box = form.findChild<QLineEdit*>(QString::fromStdString(name));
    return box && box->property("wrapsFromStart").toBool() && !box->displayText().isEmpty() &&
           !box->hasFocus();
}

// A text of `n` characters, the start of `sample` repeated.
inline QString textOf(const char* sample, int n)
{
    const QString s = QString::fromUtf8(sample);
    QString t;
    while (t.size() < n)
        t += s;
    return t.left(n);
}

} // namespace formlayout
