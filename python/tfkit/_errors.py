"""What the modules report: an error ends the call, a warning lets it go on."""


class TfkitError(ValueError):
    """A module refused its arguments or could not compute: the message is the module's own
    text. `module` names the module that reported it."""

    def __init__(self, message: str, module: str = ""):
        super().__init__(message)
        self.module = module


class TfkitWarning(UserWarning):
    """A module adjusted a value (a window cut to the signal length, ...) and went on."""
