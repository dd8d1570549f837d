"""The misspelled fragments of the code's names and their corrections (case kept as written)."""
import re

# (pattern, replacement) applied in order to every identifier; a pattern matches inside a name.
FRAGMENTS = [
    (r"Lanuncher", "Launcher"),
    (r"Changeed", "Changed"),
    (r"changeed", "changed"),
    (r"Resoucese", "Resources"),
    (r"Resouce", "Resource"),
    (r"resouce", "resource"),
    (r"Resrouce", "Resource"),
    (r"Dirction", "Direction"),
    (r"dirction", "direction"),
    (r"Accetp", "Accept"),
    (r"Creact", "Create"),
    (r"creact", "create"),
    (r"Durction", "Duration"),
    (r"durction", "duration"),
    (r"Druction", "Duration"),
    (r"Continu(?!e)", "Continue"),
    (r"continu(?!e)", "continue"),
    (r"Dron(?=[A-Z_]|$)", "Drone"),
    (r"dron(?=[A-Z_]|$)", "drone"),
    (r"Moveing", "Moving"),
    (r"Tpye", "Type"),
    (r"^taks", "task"),
    (r"^cilp", "clip"),
    (r"Totale", "Total"),
    (r"Tirgger", "Trigger"),
    (r"Wroking", "Working"),
    (r"Tipsis", "TipsIs"),
    (r"Fishied", "Fished"),
    (r"Prodction", "Production"),
    (r"Butotn", "Button"),
    (r"Finshed", "Finished"),
    (r"createneutral", "createNeutral"),
    (r"Camer(?=[A-Z_]|$)", "Camera"),
    (r"Caemra", "Camera"),
    (r"onece", "once"),
    (r"Backgroup", "Background"),
    (r"canvase(?=[A-Z_]|$)", "canvas"),
    (r"^colse", "close"),
    (r"COSTTEXTFORMAT_RAD$", "COSTTEXTFORMAT_RED"),
    (r"^uilife", "uiLife"),
]


def corrected(name):
    new = name
    for pattern, replacement in FRAGMENTS:
        new = re.sub(pattern, replacement, new)
    return new
