# Tests of the settings sheet and its pages.
