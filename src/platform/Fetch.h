// The pack's files in groups that the game asks for ahead of need: a dish's pictures and sounds while its
// loading screen shows. Natively every file of the pack is always there. In the browser only the first
// screens' files come with the page; the rest are fetched by the page when their group is first asked for.
// Nothing ever waits on the network for good: a file that cannot be fetched (after one more try) counts as
// arrived, and the game then finds it missing, as any missing asset (an empty sprite, or silence).
#pragma once

#include <string>

namespace eng {

// Starts fetching the files of `group` unless they are there or on their way. A group the pack does not
// name has nothing to fetch.
void fetchGroup(const std::string& group);

// How much of `group` has arrived, 0..1: 1 once every file of it is there or has failed.
float groupArrived(const std::string& group);

}  // namespace eng
