#pragma once

// The base of every engine object the root owns, and the contract of the
// objects that own a command group.

#include <string>
#include <vector>

namespace cadstore {
class clsDataBase;
}

namespace cadapi {

class CadRoot;

// Every engine object is given its root right after it is made and released
// by gsClass_Terminate when the root is torn down. An object's own
// construction runs before it has a root and may not reach its siblings.
class EngineObject
{
public:
    virtual ~EngineObject() = default;
    virtual void setClsRoot(CadRoot* root) = 0;
    virtual void gsClass_Terminate() = 0;
};

// Owner of a command group. astrKey holds the words: element 0 the command
// word, the others its arguments; intCount is how many there are.
// gfSendCommand answers 0 (or the word's own value) when the word is one of
// the group and -1 when it is not, for that count; gfGetCommandName gives the
// caption of a word or "" and runs nothing.
class CommandOwner
{
public:
    virtual ~CommandOwner() = default;
    virtual long gfSendCommand(short intCount, std::vector<std::string>& astrKey) = 0;
    virtual std::string gfGetCommandName(const std::string& astrKey) = 0;
    // Pointer and rubber band of a sub mode of the owner's input mode.
    virtual void gsSetCursor(short intMode) {}
    // The input of a sub mode is complete.
    virtual void gsUserInputAppointment(short intMode) {}
};

// What the root's own modules ask of the Edit group's owner, which lives
// in a library above the root.
class EditOwner
{
public:
    virtual ~EditOwner() = default;
    // Every figure's key goes to the link-key table's check, before this
    // returns.
    virtual void gsSearchFigureKey() = 0;
    // The paste buffer, whose figures the paste preview shows, and the
    // request that hands their outlines to the rubber band.
    virtual cadstore::clsDataBase* clsPasteBuffer() { return nullptr; }
    virtual void gsRequestSetRB() {}
    // A text of the figure at an address whose size follows its height
    // takes the width its characters need.
    virtual void gsNormalFontSizeRevision(long lngFigAd) {}
};

// What the status bar reads of the File and Select owners.
class FileNameSource
{
public:
    virtual ~FileNameSource() = default;
    // The drawing file's full path, empty when none is open.
    virtual const std::string& FileName() const = 0;
};

class SelectionFilterSource
{
public:
    virtual ~SelectionFilterSource() = default;
    // Entry 0 of the kind filter: 0 while the selection is limited to kinds.
    virtual short intSelFigure(short index) const = 0;
};

// What the root asks of the Select owner when the drawing work starts: the
// select mode, so a click marks a figure from the first one on.
class SelectModeOwner
{
public:
    virtual ~SelectModeOwner() = default;
    virtual void gsSelectModeSetting() = 0;
};

} // namespace cadapi
