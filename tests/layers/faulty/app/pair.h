// The one half of a pair of units that include each other.
#pragma once
