// runway: the game, played headless by its autoplayer.
#include <CLI/CLI.hpp>

#include "app/PlayOptions.h"

int main(int argc, char** argv) {
    CLI::App cli{"runway: a casual 3D runner and dress-up game, played headless"};
    cli.require_subcommand(1);
    PlayOptions o;
    CLI::App* play = cli.add_subcommand("play", "Boot the game and let the autoplayer play level after level");
    play->add_option("-n,--levels", o.levels, "Levels to play")->check(CLI::NonNegativeNumber);
    play->add_option("-s,--seed", o.seed, "Random seed (a run is repeatable for a seed)");
    play->add_option("--save", o.saveDir, "Folder of the saved state (default: $XDG_DATA_HOME/runway)");
    play->add_option("--content", o.contentDir, "Content folder (default: next to the executable)");
    play->add_option("--platform", o.platform, "Platform identity: desktop, android, editor or web");
    play->add_option("--language", o.language, "System language (a name or a locale tag such as zh_CN)");
    play->add_option("--trace", o.traceFile, "Write every log line and event to this file");
    play->add_option("--bundles", o.bundlesUrl, "Load the content from asset bundles served at this base URL");
    play->add_option("--analytics", o.analyticsUrl, "Analytics server address (overrides the SDK configuration)");
    play->add_option("--max-frames", o.maxFrames, "Stop after this many frames at the latest")
        ->check(CLI::PositiveNumber);
    play->add_flag("-q,--quiet", o.quiet, "Print only the level lines, the final state and errors");
    CLI11_PARSE(cli, argc, argv);
    return RunPlay(o);
}
