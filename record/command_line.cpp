#include "record/command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace record {

bool SplitCommandLine(const std::vector<std::string>& words,
                      const std::vector<std::string>& allowed, CommandLine& out,
                      std::string& error) {
    CommandLine c;
    bool options = true;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        bool number = w.size() > 1 && w[0] == '-' &&
                      (isdigit(static_cast<unsigned char>(w[1])) || w[1] == '.');
        if (!options || w.empty() || w[0] != '-' || number) {
            c.values.push_back(w);
            continue;
        }
        if (w == "--") {
            options = false;
            continue;
        }
        if (w == "--help" || w == "-h") {
            c.help = true;
            continue;
        }
        std::string name = w.substr(0, w.find('='));
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            error = "unknown option \"" + w + "\" (see --help)";
            return false;
        }
        if (name == "--date") {
            if (w.size() > name.size())
                c.date = w.substr(name.size() + 1);
            else if (i + 1 < words.size())
                c.date = words[++i];
            else {
                error = "--date needs a date, as in --date 2026-06-21";
                return false;
            }
            c.hasDate = true;
        } else if (w != name) {
            error = "the option " + name + " takes no value";
            return false;
        } else if (name == "--json") {
            c.json = true;
        } else if (name == "--put") {
            c.put = true;
        }
    }
    out = std::move(c);
    return true;
}

int Fail(int status, const std::string& message) {
    fflush(stdout);
    fprintf(stderr, "orvek-record: %s\n", message.c_str());
    return status;
}

std::string DegreesWithSide(double eastPositive) {
    double tenths = std::round(std::fabs(eastPositive) * 10) / 10;
    char text[64];
    if (tenths == 0)
        snprintf(text, sizeof text, "0.0\xc2\xb0");
    else
        snprintf(text, sizeof text, "%.1f\xc2\xb0 %s", tenths, eastPositive > 0 ? "E" : "W");
    return text;
}

} // namespace record
