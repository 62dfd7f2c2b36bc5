#pragma once

// One band of a layout: its height in twips, its visibility and page rules,
// and the controls it holds, found by their names.

#include "report/ReportControl.h"

#include <memory>
#include <vector>

namespace report {

enum class SectionType { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

class Section
{
public:
    Section(SectionType type, QString name, double height);

    SectionType type() const { return m_type; }
    const QString& Name() const { return m_name; }

    double Height;
    bool Visible = true;
    enum NewPages { None = 0, Before = 1, After = 2, BeforeAfter = 3 };
    NewPages NewPage = None;
    QString DataField;   // group sections: a new group starts when this field's value changes
    int ColumnCount = 1; // detail of a sub-report: columns filled down, then across

    template <class T, class... Args>
    T& add(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        m_controls.push_back(std::move(c));
        return ref;
    }

    ReportControl* control(const QString& name) const;
    template <class T>
    T* control(const QString& name) const { return dynamic_cast<T*>(control(name)); }
    const std::vector<std::unique_ptr<ReportControl>>& controls() const { return m_controls; }

private:
    SectionType m_type;
    QString m_name;
    std::vector<std::unique_ptr<ReportControl>> m_controls;
};

} // namespace report
