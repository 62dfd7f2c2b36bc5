#pragma once

// The writer root: owns the four parts of one PDF writer (file part, outline
// tree, document writer, content writer) and the number of the open output
// file through which every part writes, so all bytes land in one stream.

#include <memory>
#include <string>
#include <string_view>

class clsPDFOpenClose;
class clsPDFTree;
class clsPDFCreate;
class clsPdfEmit;

class clsPDFRoot
{
public:
    clsPDFRoot();
    ~clsPDFRoot();
    clsPDFRoot(const clsPDFRoot&) = delete;
    clsPDFRoot& operator=(const clsPDFRoot&) = delete;

    // Number of the open output file; 0 while none is open.
    int lngFileNo = 0;

    clsPDFOpenClose& clsOpenClosePDF() { return *m_openClose; }
    clsPDFTree& clsTreePDF() { return *m_tree; }
    clsPDFCreate& clsCreatePDF() { return *m_create; }
    clsPdfEmit& clsOutputPDF() { return *m_emit; }

    // Text in the byte notation of the Japanese fonts (UTF-8 in): mode 0
    // Shift-JIS hexadecimal, 1 JIS hexadecimal, 2 PDF-name escapes; every
    // character made full-width first. More than 32767 characters overflow.
    std::string gfStrToCode(const std::string& text, int mode) const;

    // Releases the parts in the order content writer, document writer,
    // outline tree, file part; the root is unusable afterwards.
    void gsTerminate();

    // Output of the open file (vb::Error 52 when none is open).
    void put(std::string_view bytes);
    long position() const;
    void putAt(long pos, std::string_view bytes);

private:
    std::unique_ptr<clsPDFOpenClose> m_openClose;
    std::unique_ptr<clsPDFTree> m_tree;
    std::unique_ptr<clsPDFCreate> m_create;
    std::unique_ptr<clsPdfEmit> m_emit;
};

// The outline tree: files always carry an empty Outlines object, and no
// operation of the writer adds entries, so the tree holds nothing.
class clsPDFTree
{
public:
    explicit clsPDFTree(clsPDFRoot& root) : clsRoot(&root) {}
    clsPDFRoot* clsRoot;
};
