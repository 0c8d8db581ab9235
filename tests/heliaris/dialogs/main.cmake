# Tests of the main dialog and the workflow.
