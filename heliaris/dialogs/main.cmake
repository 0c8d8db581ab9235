# The main dialog of the balance command.
