{
	"patcher": {
		"fileversion": 1,
		"appversion": {
			"major": 8,
			"minor": 5,
			"revision": 0,
			"architecture": "x64",
			"modernui": 1
		},
		"classnamespace": "box",
		"rect": [
			50.0,
			80.0,
			940.0,
			600.0
		],
		"bglocked": 0,
		"openinpresentation": 0,
		"default_fontsize": 12.0,
		"default_fontface": 0,
		"default_fontname": "Arial",
		"gridonopen": 1,
		"gridsize": [
			15.0,
			15.0
		],
		"gridsnaponopen": 1,
		"objectsnaponopen": 1,
		"statusbarvisible": 2,
		"toolbarvisible": 1,
		"boxanimatetime": 200,
		"description": "",
		"digest": "",
		"tags": "",
		"boxes": [
			{
				"box": {
					"maxclass": "comment",
					"text": "A plucked string - velk2D",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						25.0,
						10.0,
						400,
						22.0
					],
					"id": "obj-1"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "Seventeen masses in a row, the two ends fixed, joined by springs under tension. Every 20 ms the model takes one step, and the heights (Y) of all its masses are shown in the multislider. Pluck it, and change the stiffness of its springs.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						25.0,
						36.0,
						880,
						37.0
					],
					"linecount": 2,
					"id": "obj-2"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "loadbang",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						"bang"
					],
					"patching_rect": [
						25.0,
						79.0,
						72.0,
						22.0
					],
					"id": "obj-3"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass string 1 1 4 0, mass string 1 1 5 0, mass string 1 1 6 0, mass string 1 1 7 0, mass string 1 1 8 0, mass string 1 1 9 0, mass string 1 1 10 0, mass string 1 1 11 0, mass string 1 1 12 0, mass string 1 1 13 0, mass string 1 1 14 0, mass string 1 1 15 0, mass end 0 1 16 0, link spring 0 1 0.3 0.01, link spring 1 2 0.3 0.01, link spring 2 3 0.3 0.01, link spring 3 4 0.3 0.01, link spring 4 5 0.3 0.01, link spring 5 6 0.3 0.01, link spring 6 7 0.3 0.01, link spring 7 8 0.3 0.01, link spring 8 9 0.3 0.01, link spring 9 10 0.3 0.01, link spring 10 11 0.3 0.01, link spring 11 12 0.3 0.01, link spring 12 13 0.3 0.01, link spring 13 14 0.3 0.01, link spring 14 15 0.3 0.01, link spring 15 16 0.3 0.01, setL spring 0.5",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						25.0,
						109.0,
						880,
						112.0
					],
					"linecount": 7,
					"varname": "velk2D-build",
					"id": "obj-4"
				}
			},
			{
				"box": {
					"maxclass": "toggle",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						"int"
					],
					"parameter_enable": 0,
					"patching_rect": [
						25.0,
						235.0,
						24.0,
						24.0
					],
					"id": "obj-5"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= run",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						55.0,
						237.0,
						60,
						22.0
					],
					"id": "obj-6"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "metro 20",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						"bang"
					],
					"patching_rect": [
						25.0,
						267.0,
						72.0,
						22.0
					],
					"id": "obj-7"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "t b b",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"bang",
						"bang"
					],
					"patching_rect": [
						25.0,
						297.0,
						51.0,
						22.0
					],
					"id": "obj-8"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "massesPosYL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						25.0,
						333.0,
						93.0,
						22.0
					],
					"id": "obj-9"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "bang",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						155.0,
						333.0,
						44.0,
						22.0
					],
					"id": "obj-10"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "posY 8 0.3, posY 7 0.2, posY 9 0.2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						245.0,
						235.0,
						254.0,
						22.0
					],
					"id": "obj-11"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= pluck",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						509.0,
						235.0,
						150,
						22.0
					],
					"id": "obj-12"
				}
			},
			{
				"box": {
					"maxclass": "flonum",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						"bang"
					],
					"parameter_enable": 0,
					"patching_rect": [
						245.0,
						267.0,
						60.0,
						22.0
					],
					"id": "obj-13"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= setK spring",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						311.0,
						267.0,
						200,
						22.0
					],
					"id": "obj-14"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "prepend setK spring",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						245.0,
						297.0,
						149.0,
						22.0
					],
					"id": "obj-15"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "velk2D",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"patching_rect": [
						11.0,
						375.0,
						58.0,
						22.0
					],
					"varname": "velk2D-object",
					"id": "obj-16"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "route massesPosYL",
					"numinlets": 2,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"patching_rect": [
						11.0,
						411.0,
						135.0,
						22.0
					],
					"id": "obj-17"
				}
			},
			{
				"box": {
					"maxclass": "multislider",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"parameter_enable": 0,
					"patching_rect": [
						11.0,
						447.0,
						299.0,
						133.0
					],
					"setminmax": [
						-0.4,
						0.4
					],
					"size": 17,
					"id": "obj-18"
				}
			}
		],
		"lines": [
			{
				"patchline": {
					"source": [
						"obj-3",
						0
					],
					"destination": [
						"obj-4",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-5",
						0
					],
					"destination": [
						"obj-7",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-7",
						0
					],
					"destination": [
						"obj-8",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-8",
						0
					],
					"destination": [
						"obj-9",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-8",
						1
					],
					"destination": [
						"obj-10",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-13",
						0
					],
					"destination": [
						"obj-15",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-4",
						0
					],
					"destination": [
						"obj-16",
						0
					],
					"midpoints": [
						29.0,
						225.0,
						15.0,
						225.0,
						15.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-9",
						0
					],
					"destination": [
						"obj-16",
						0
					],
					"midpoints": [
						29.0,
						359.0,
						15.0,
						359.0,
						15.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-10",
						0
					],
					"destination": [
						"obj-16",
						0
					],
					"midpoints": [
						159.0,
						359.0,
						145.0,
						359.0,
						145.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-11",
						0
					],
					"destination": [
						"obj-16",
						0
					],
					"midpoints": [
						249.0,
						261.0,
						235.0,
						261.0,
						235.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-15",
						0
					],
					"destination": [
						"obj-16",
						0
					],
					"midpoints": [
						249.0,
						323.0,
						235.0,
						323.0,
						235.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-16",
						0
					],
					"destination": [
						"obj-17",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-17",
						0
					],
					"destination": [
						"obj-18",
						0
					]
				}
			}
		]
	}
}
