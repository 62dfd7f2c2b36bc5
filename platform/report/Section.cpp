/*
 * Finds a section's controls by exact name, in the order added: the first match wins, null without
 * one.
 */
#include "report/Section.h"

namespace report {

Section::Section(SectionType type, QString name, double height)
    : Height(height), m_type(type), m_name(std::move(name))
{
}

ReportControl* Section::control(const QString& name) const
{
    for (const auto& c : m_controls)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

} // namespace report
