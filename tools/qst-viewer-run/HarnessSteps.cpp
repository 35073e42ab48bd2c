/*
 * Turns the harness's command line into a list of steps or one error text. Arguments are read from
 * left to right: a verb is looked up among those that stand alone, then among those with a value,
 * and only then is the next argument taken. Numbers pass through one strict decimal parser; other
 * values are kept as text and, apart from an empty search, are not checked here. Reading stops at
 * the first mistake with the earlier steps still in the result, so callers must look at the error
 * before using the steps.
 */
#include "tools/qst-viewer-run/HarnessSteps.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace Vantrel::ViewerRun {

namespace {

// Also reads page numbers. from_chars takes no plus sign or leading blank and stops at the first
// character that is not a digit, so "12x" fails on the end check and 4294967296 on overflow.
std::optional<std::uint32_t> ParseCommandId(std::string_view text) {
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return id;
}

} // namespace

S_HarnessParse ParseHarnessArguments(const std::vector<std::string_view>& args) {
    S_HarnessParse parse;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view verb = args[i];
        const std::pair<std::string_view, S_HarnessStep::Kind> flags[] = {
            {"--timings", S_HarnessStep::Kind::Timings},
            {"--select-all", S_HarnessStep::Kind::SelectAll},
            {"--copy", S_HarnessStep::Kind::Copy}};
        const auto flag = std::find_if(std::begin(flags), std::end(flags),
                                       [verb](const auto& entry) { return entry.first == verb; });
        if (flag != std::end(flags)) {
            parse.steps.push_back({flag->second, 0, {}});
            continue;
        }
        // A new verb with a value needs a place here and its own branch below; without the branch
        // it would end up as a Grab.
        const bool takesValue = verb == "--command" || verb == "--answer" || verb == "--grab" ||
                                verb == "--open" || verb == "--key" || verb == "--page" ||
                                verb == "--zoom" || verb == "--grab-progress" || verb == "--find";
        if (!takesValue) {
            parse.error = std::string("unknown argument: ").append(verb);
            return parse;
        }
        if (i + 1 >= args.size()) {
            parse.error = std::string(verb).append(" needs a value");
            return parse;
        }
        // Moves past the value, so it is never read as a verb: "--grab --copy" saves to a file
        // named "--copy".
        const std::string_view value = args[++i];
        if (verb == "--command") {
            const std::optional<std::uint32_t> id = ParseCommandId(value);
            if (!id) {
                parse.error = std::string("not a command id: ").append(value);
                return parse;
            }
            parse.steps.push_back({S_HarnessStep::Kind::Command, *id, {}});
        } else if (verb == "--page") {
            const std::optional<std::uint32_t> page = ParseCommandId(value);
            if (!page || *page == 0) {
                parse.error = std::string("not a page number: ").append(value);
                return parse;
            }
            parse.steps.push_back({S_HarnessStep::Kind::Page, *page, {}});
        } else if (verb == "--open") {
            parse.steps.push_back({S_HarnessStep::Kind::Open, 0, std::string(value)});
        } else if (verb == "--key") {
            parse.steps.push_back({S_HarnessStep::Kind::Key, 0, std::string(value)});
        } else if (verb == "--zoom") {
            parse.steps.push_back({S_HarnessStep::Kind::Zoom, 0, std::string(value)});
        } else if (verb == "--find") {
            if (value.empty()) {
                parse.error = "--find needs a text";
                return parse;
            }
            parse.steps.push_back({S_HarnessStep::Kind::Find, 0, std::string(value)});
        } else if (verb == "--grab-progress") {
            parse.steps.push_back({S_HarnessStep::Kind::GrabProgress, 0, std::string(value)});
        } else if (verb == "--answer") {
            parse.steps.push_back({S_HarnessStep::Kind::Answer, 0, std::string(value)});
        } else {
            // Only --grab is left here.
            parse.steps.push_back({S_HarnessStep::Kind::Grab, 0, std::string(value)});
        }
    }
    return parse;
}

} // namespace Vantrel::ViewerRun
