#pragma once

// Fixture builders shared by the thumbnail tests: DXF text from pairs, files
// in a private temporary folder, captured reader messages and primitives
// taken back to drawing coordinates.

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "dxfthumb/DxfPicture.h"
#include "dxfthumb/modDXFMain.h"

namespace testing_dxf {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// DXF text of the pairs, each line ended by eol.
inline std::string dxfText(const Pairs& pairs, const std::string& eol = "\r\n")
{
    std::string out;
    for (const auto& [code, value] : pairs)
        out += code + eol + value + eol;
    return out;
}

// The ENTITIES section of a file holding only the given pairs.
inline Pairs entitiesSection(const Pairs& body)
{
    Pairs p = {{"0", "SECTION"}, {"2", "ENTITIES"}};
    p.insert(p.end(), body.begin(), body.end());
    p.push_back({"0", "ENDSEC"});
    p.push_back({"0", "EOF"});
    return p;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string fixture(const std::string& name)
{
    return std::string(VELKAN_TEST_DATA) + "/fixtures/" + name;
}

class Folder
{
public:
    // Tests rewrite many small files: memory-backed storage, where there is
    // some, keeps them fast on a busy disk.
    Folder()
        : m_dir(QDir("/dev/shm").exists()
                    ? std::make_unique<QTemporaryDir>("/dev/shm/dxfthumb-XXXXXX")
                    : std::make_unique<QTemporaryDir>())
    {
    }

    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir->path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string path() const { return m_dir->path().toStdString(); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

struct Message
{
    std::string text;
    std::string title;
    modDXFMain::MessageIcon icon;
};

// Collects the reader's message boxes while it lives.
class MessageLog
{
public:
    MessageLog()
    {
        m_previous = modDXFMain::gsSetMessageHandler(
            [this](const std::string& text, const std::string& title, modDXFMain::MessageIcon icon) {
                messages.push_back({text, title, icon});
            });
    }
    ~MessageLog() { modDXFMain::gsSetMessageHandler(std::move(m_previous)); }
    std::vector<Message> messages;

private:
    modDXFMain::MessageHandler m_previous;
};

struct Seg
{
    double x1, y1, x2, y2;
};

// Lines of the picture in drawing coordinates (y up), read through the
// picture's current scale.
inline std::vector<Seg> drawingLines(const dxfthumb::RecordingPicture& pic)
{
    std::vector<Seg> out;
    const double flip = 2 * pic.ScaleTop() + pic.ScaleHeight();
    for (const auto& p : pic.primitives())
        if (p.kind == dxfthumb::RecordingPicture::Primitive::Line)
            out.push_back({p.x1, flip - p.y1, p.x2, flip - p.y2});
    return out;
}

inline bool near(double a, double b, double tol = 1e-6)
{
    return std::fabs(a - b) <= tol;
}

// The picture holds a line between the two points, in either direction.
inline bool hasLine(const std::vector<Seg>& lines, double x1, double y1, double x2, double y2,
                    double tol = 1e-6)
{
    for (const Seg& s : lines) {
        if (near(s.x1, x1, tol) && near(s.y1, y1, tol) && near(s.x2, x2, tol) && near(s.y2, y2, tol))
            return true;
        if (near(s.x1, x2, tol) && near(s.y1, y2, tol) && near(s.x2, x1, tol) && near(s.y2, y1, tol))
            return true;
    }
    return false;
}

} // namespace testing_dxf
