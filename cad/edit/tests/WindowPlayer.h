#pragma once

// Plays the modal windows a step opens: each window met is driven by the
// next script given for its name; the windows met are recorded as
// "name|title".

#include "forms/ModalRunner.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace edittest {

// Windows by name: each modal window met is played by the script of its
// name, in turn.
struct Player
{
    std::multimap<std::string, std::function<void(QDialog&)>> scripts;
    std::vector<std::string> met;
    forms::ModalDriverScope scope{[this](QDialog& d) {
        const std::string name = d.objectName().toStdString();
        met.push_back(name + "|" + d.windowTitle().toStdString());
        auto it = scripts.find(name);
        ASSERT_NE(it, scripts.end()) << name;
        auto script = it->second;
        scripts.erase(it);
        script(d);
    }};
    void on(const std::string& name, std::function<void(QDialog&)> script)
    {
        scripts.emplace(name, std::move(script));
    }
};

} // namespace edittest
