// runway: the game, played headless by its autoplayer.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/BuildSwitches.h"
#include "app/PlayOptions.h"
#include "engine/net/Url.h"
#include "foundation/MyGameManager.h"

namespace {

// A whole number from low to high; anything else is refused with `words`, said as a person would.
CLI::Validator WholeNumber(uint64_t low, uint64_t high, const std::string& words) {
    return CLI::Validator(
        [low, high, words](std::string& text) -> std::string {
            uint64_t v = 0;
            const char* end = text.data() + text.size();
            auto [p, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || p != end || v < low) return words;
            if (v > high) return "a whole number of at most " + std::to_string(high);
            return "";
        },
        words);
}

// KEY=VALUE with a key of letters, digits and underscores; the value is any text, empty too.
CLI::Validator ConfigValue() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const size_t eq = text.find('=');
            const std::string key = text.substr(0, eq);
            const bool word = !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '_';
            });
            return eq != std::string::npos && word ? "" : "KEY=VALUE, such as showMakeup=true";
        },
        "KEY=VALUE");
}

// A share from 0 to 1, written as a plain number ("0.3", "1"); not a number, an infinity or anything outside is
// refused.
CLI::Validator Share() {
    const std::string words = "a number from 0 to 1";
    return CLI::Validator(
        [words](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto [p, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v) || v < 0 || v > 1) return words;
            return "";
        },
        words);
}

// KEY=VALUE naming a build setting a run may set, with a value it takes.
CLI::Validator BuildValue() {
    return CLI::Validator([](std::string& text) { return autoplay::BuildSwitch(text, false); }, "KEY=VALUE");
}

// An http:// or https:// address with a host, as the network layer reads it (a plain address to a remote host
// is taken here: the SDK warns of it and keeps analytics off).
CLI::Validator Address() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::string why;
            if (engine::Url::Parse(text, &why)) return "";
            return "'" + text + "' " + why;
        },
        "URL");
}

// Any text but an empty one (an empty folder name would quietly mean the default).
CLI::Validator NotEmpty(const std::string& words) {
    return CLI::Validator(
        [words](std::string& text) { return text.empty() ? "needs " + words + ", not an empty text" : std::string(); },
        words);
}

int Refuse(const std::string& what) {
    std::fprintf(stderr, "runway: %s\n", what.c_str());
    return kExitUsage;
}

// Appends the default to an option's help line.
CLI::Option* WithDefault(CLI::Option* option, const std::string& value) {
    option->description(option->get_description() + " (default: " + value + ")");
    return option;
}

std::string Decimal(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Edits (insertions, deletions, substitutions, swaps of neighbours) from one word to another.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// An unknown option named first, with the closest long option of the command when one is near ("--level").
std::string UnknownOption(const std::string& word, const CLI::App& app, const std::string& command) {
    std::string bare = word.substr(0, word.find('='));
    const std::string name = bare;
    bare.erase(0, bare.find_first_not_of('-'));
    std::string best;
    size_t bestDistance = std::string::npos;
    for (const CLI::Option* option : app.get_options())
        for (const std::string& lname : option->get_lnames())
            if (const size_t d = EditDistance(bare, lname); d < bestDistance) {
                bestDistance = d;
                best = lname;
            }
    std::string text = "unknown option '" + name + "'";
    if (!best.empty() && bestDistance <= std::max<size_t>(2, bare.size() / 3))
        return text + "; did you mean '--" + best + "'?";
    return text + "; the options are listed by '" + command + " --help'";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"runway: a casual 3D runner and dress-up game, played headless"};
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", "runway " + MyGameManager::locationVersionNum);
    cli.footer(kExitStatuses);
    PlayOptions o;
    const auto intMax = static_cast<uint64_t>(std::numeric_limits<int>::max());
    const std::string atLeastOne = "a whole number of at least 1";
    CLI::App* play = cli.add_subcommand("play", "Boot the game and let the autoplayer play level after level");
    play->footer(kExitStatuses);
    play->set_version_flag("--version", "runway " + MyGameManager::locationVersionNum);
    CLI::Option* levels = WithDefault(play->add_option("-n,--levels", o.levels, "Levels to play"), std::to_string(o.levels))
        ->check(WholeNumber(1, intMax, atLeastOne));
    WithDefault(play->add_option("-s,--seed", o.seed, "Random seed (a run is repeatable for a seed)"),
                std::to_string(o.seed))
        ->check(WholeNumber(0, std::numeric_limits<uint64_t>::max(),
                            "a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max())));
    play->add_option("--save", o.saveDir,
                     "Folder of the saved state (default: $XDG_DATA_HOME/runway, else ~/.local/share/runway; a new "
                     "empty folder starts a fresh save)")
        ->check(NotEmpty("a folder"));
    play->add_option("--content", o.contentDir,
                     "Content folder (default: $RUNWAY_CONTENT, else share/runway beside the executable's folder, "
                     "else next to the executable)")
        ->check(NotEmpty("a folder"));
    WithDefault(play->add_option("--platform", o.platform, std::string("Platform identity: ") + kPlatformNames),
                o.platform);
    play->add_option("--language", o.language,
                     "System language (a name or a locale tag such as zh_CN; default: English)");
    play->add_option("--trace", o.traceFile,
                     "Write every log line and event, with its frame number, to this file (default: none)")
        ->check(NotEmpty("a file"));
    CLI::Option* bundles =
        play->add_option("--bundles", o.bundlesUrl,
                         "Load the content from asset bundles served at this base URL, http:// or https:// "
                         "(default: the built-in resources)")
            ->check(Address());
    play->add_option("--analytics", o.analyticsUrl,
                     "Analytics server address, https:// (http:// only for a loopback host such as 127.0.0.1); "
                     "overrides the SDK configuration's (default: its setting, none: analytics off)")
        ->check(Address());
    CLI::Option* maxFrames =
        play->add_option("--max-frames", o.maxFrames,
                         "Stop after this many frames at the latest (default: 20000 a level, at least 200000)")
            ->check(WholeNumber(1, intMax, atLeastOne));
    // A share from 0 to 1, with its default.
    const auto share = [play](const char* name, float& value, const std::string& text) {
        return WithDefault(play->add_option(name, value, text + ", 0 to 1"), Decimal(value))->check(Share());
    };
    CLI::Option* mistakes = share("--mistakes", o.mistakes, "Share of the rows where the autoplayer takes a wrong gate");
    CLI::Option* declines = share("--declines", o.declines,
                                  "Share of the video offers the autoplayer says no to (no thanks, give up, passed by)");
    CLI::Option* hazards =
        share("--hazards", o.hazards, "Share of the hazards on the girl's line she runs into instead of passing them");
    std::vector<std::string> config;
    play->add_option("--config", config,
                     "A remote configuration value of the SDK for this run, as KEY=VALUE (showMakeup=true); turns "
                     "the SDK's ads on, as the switches need; may be given again (default: none)")
        ->check(ConfigValue())
        ->allow_extra_args(false);
    play->add_option("--build", o.build,
                     "A build setting for this run, as a tester's build has it, as KEY=VALUE "
                     "(testPlatform=WeChatMiniGame, isTest_watchVedioFail=true); may be given again (default: none)")
        ->check(BuildValue())
        ->allow_extra_args(false);
    CLI::Option* home = play->add_flag("--home", o.home,
                   "From level 2 on, visit the home and the dance shop before each level: the rings, the garage, a "
                   "dance, back (default: off)");
    WithDefault(play->add_option("--scene", o.scene,
                                 "The scene to play: Main (the game) or TestScene (the developer's test scene, tried "
                                 "out once)"),
                o.scene);
    CLI::Option* quiet = play->add_flag("-q,--quiet", o.quiet,
                                        "Print only the level lines, the levels played, the resident memory (a run of "
                                        "ten levels or more), the saved state and errors");
    play->add_flag("-v,--verbose", o.verbose, "Print the game's own log lines too (the trace always has them)")
        ->excludes(quiet);

    // A first word that is not an option must name a command: a misspelt one is named in the answer.
    if (argc > 1 && argv[1][0] != '-' && std::string(argv[1]) != "play")
        return Refuse("unknown command '" + std::string(argv[1]) + "'; try 'runway play'");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help, --version
        // Words left over after the options: an unknown option is named first, with the known one it is closest
        // to (the words after it were meant as its values), else the first word left.
        if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
            const bool inPlay = play->parsed();
            const std::vector<std::string> extras = inPlay ? play->remaining() : cli.remaining();
            for (const std::string& word : extras)
                if (word.size() > 1 && word[0] == '-')
                    return Refuse(UnknownOption(word, inPlay ? *play : cli, inPlay ? "runway play" : "runway"));
            if (!extras.empty())
                return Refuse("unexpected argument '" + extras.front() +
                              "'; the options are listed by 'runway play --help'");
        }
        std::fprintf(stderr, "runway: %s\nRun with --help for more information.\n", e.what());
        return kExitUsage;
    }
    if (!play->parsed()) return Refuse("a command is required; try 'runway play' (or 'runway --help')");
    // The test scene is tried out once, without levels: the options of the levels would be ignored.
    if (o.scene == kTestScene)
        for (const CLI::Option* levelOption : {levels, mistakes, declines, hazards, home, bundles})
            if (levelOption->count() > 0)
                return Refuse(levelOption->get_name() + " does not apply to --scene " + kTestScene +
                              ", which plays no levels");
    for (const std::string& kv : config) o.config[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
    o.maxFramesGiven = maxFrames->count() > 0;
    // Room for the levels asked for (a level takes 2,000 to 5,000 frames); a stuck game is caught on its own.
    if (!o.maxFramesGiven)
        o.maxFrames = static_cast<int>(std::clamp<int64_t>(int64_t{o.levels} * kDefaultFramesPerLevel,
                                                           kDefaultMaxFrames, std::numeric_limits<int>::max()));
    return RunPlay(o);
}
