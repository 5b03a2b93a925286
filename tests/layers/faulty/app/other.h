// The other half: its source includes the first header.
#pragma once
