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
					"maxclass": "newobj",
					"text": "p basic",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "velk2D - point masses joined by spring-damper links, in 2-D",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-1"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "1) build a string: two fixed masses (Id end) with three mobile ones (Id string) between them, joined by four links (Id spring), then halve the rest length of the links, so that the string is under tension:",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										36.0,
										430,
										67.0
									],
									"linecount": 4,
									"id": "obj-2"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass end 0 1 4 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										107.0,
										430,
										67.0
									],
									"linecount": 4,
									"varname": "basic-build",
									"id": "obj-3"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "2) run it: one step per bang",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										184.0,
										430,
										22.0
									],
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
										210.0,
										24.0,
										24.0
									],
									"id": "obj-5"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= on/off",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										55.0,
										212.0,
										80,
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
										242.0,
										72.0,
										22.0
									],
									"id": "obj-7"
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
										245.0,
										242.0,
										44.0,
										22.0
									],
									"id": "obj-8"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= one step",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										295.0,
										242.0,
										90,
										22.0
									],
									"id": "obj-9"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "3) pluck it, drive it, tune it, ask:",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										274.0,
										200,
										37.0
									],
									"linecount": 2,
									"id": "obj-10"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceY 2 0.2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										315.0,
										100.0,
										22.0
									],
									"id": "obj-11"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "posY 2 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										245.0,
										315.0,
										86.0,
										22.0
									],
									"id": "obj-12"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setFixed 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										343.0,
										86.0,
										22.0
									],
									"id": "obj-13"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setMobile 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										245.0,
										343.0,
										93.0,
										22.0
									],
									"id": "obj-14"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setK spring 0.05",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										371.0,
										128.0,
										22.0
									],
									"id": "obj-15"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setK spring 0.2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										245.0,
										371.0,
										121.0,
										22.0
									],
									"id": "obj-16"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "get massesPos 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										399.0,
										121.0,
										22.0
									],
									"id": "obj-17"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "get massesSpeeds string",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										245.0,
										399.0,
										177.0,
										22.0
									],
									"id": "obj-18"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "get linksLenghts",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										427.0,
										128.0,
										22.0
									],
									"id": "obj-19"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesPosL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										245.0,
										427.0,
										86.0,
										22.0
									],
									"id": "obj-20"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "infosL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										455.0,
										58.0,
										22.0
									],
									"id": "obj-21"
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
										497.0,
										58.0,
										22.0
									],
									"varname": "basic-object",
									"id": "obj-22"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										79.0,
										497.0,
										150,
										22.0
									],
									"id": "obj-23"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										537.0,
										135.0,
										22.0
									],
									"id": "obj-24"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										537.0,
										156.0,
										22.0
									],
									"id": "obj-25"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "[velk2D] holds a network of point masses joined by spring-damper links. Every bang moves the network on by one simulation step. You build the network with messages, drive it (push, place, pin, free or drag masses, bound the space, retune the links) and read its state back as messages: positions, speeds and forces of masses, link lengths, their means and spreads, or flat lists of positions. [velk], [velk2D] and [velk3D] differ only in the number of dimensions (X, Y here).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										10.0,
										430,
										127.0
									],
									"linecount": 8,
									"id": "obj-26"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Left outlet: infos on masses - the answers of get and the list outputs. Right outlet: control - Reset, and the descriptions of masses and links (Mass, Link, iLink, tLink, nLink, Mass deleted, Link deleted). The answers show in the Max window.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										147.0,
										430,
										82.0
									],
									"linecount": 5,
									"id": "obj-27"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Numbers: whole numbers are int atoms in Max, others float; the objects read both. A number naming a mass or link is truncated (2.7 means 2). Masses and links are numbered from 0 in creation order; a deleted number is not given out again until reset. No/Id: a number selects the one mass or link with that number, a symbol every one of that Id, in the order of their numbers. Creation arguments are ignored.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										239.0,
										430,
										112.0
									],
									"linecount": 7,
									"id": "obj-28"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The other tabs show every message, each with an example for an object of its own, the wrong messages with the reports they print, and how the model moves.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										361.0,
										430,
										52.0
									],
									"linecount": 3,
									"id": "obj-29"
								}
							}
						],
						"lines": [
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
										"obj-22",
										0
									],
									"destination": [
										"obj-24",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-22",
										1
									],
									"destination": [
										"obj-25",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-3",
										0
									],
									"destination": [
										"obj-22",
										0
									],
									"midpoints": [
										29.0,
										178.0,
										15.0,
										178.0,
										15.0,
										491.0,
										15.0,
										491.0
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
										"obj-22",
										0
									],
									"midpoints": [
										29.0,
										268.0,
										15.0,
										268.0,
										15.0,
										491.0,
										15.0,
										491.0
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
										"obj-22",
										0
									],
									"midpoints": [
										29.0,
										341.0,
										15.0,
										341.0,
										15.0,
										491.0,
										15.0,
										491.0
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
										"obj-22",
										0
									],
									"midpoints": [
										29.0,
										369.0,
										15.0,
										369.0,
										15.0,
										491.0,
										15.0,
										491.0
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
										"obj-22",
										0
									],
									"midpoints": [
										29.0,
										397.0,
										15.0,
										397.0,
										15.0,
										491.0,
										15.0,
										491.0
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
										"obj-22",
										0
									],
									"midpoints": [
										29.0,
										425.0,
										15.0,
										425.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-19",
										0
									],
									"destination": [
										"obj-22",
										0
									],
									"midpoints": [
										29.0,
										453.0,
										15.0,
										453.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-21",
										0
									],
									"destination": [
										"obj-22",
										0
									],
									"midpoints": [
										29.0,
										481.0,
										15.0,
										481.0,
										15.0,
										491.0,
										15.0,
										491.0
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
										"obj-22",
										0
									],
									"midpoints": [
										249.0,
										268.0,
										235.0,
										268.0,
										235.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-12",
										0
									],
									"destination": [
										"obj-22",
										0
									],
									"midpoints": [
										249.0,
										341.0,
										235.0,
										341.0,
										235.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-14",
										0
									],
									"destination": [
										"obj-22",
										0
									],
									"midpoints": [
										249.0,
										369.0,
										235.0,
										369.0,
										235.0,
										491.0,
										15.0,
										491.0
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
										"obj-22",
										0
									],
									"midpoints": [
										249.0,
										397.0,
										235.0,
										397.0,
										235.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-18",
										0
									],
									"destination": [
										"obj-22",
										0
									],
									"midpoints": [
										249.0,
										425.0,
										235.0,
										425.0,
										235.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-20",
										0
									],
									"destination": [
										"obj-22",
										0
									],
									"midpoints": [
										249.0,
										453.0,
										235.0,
										453.0,
										235.0,
										491.0,
										15.0,
										491.0
									]
								}
							}
						]
					},
					"patching_rect": [
						15.0,
						10.0,
						65.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "basic-tab",
					"id": "obj-186"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p building",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Building and deleting",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-30"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-31"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass end 0 1 4 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "building-build",
									"id": "obj-32"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "mass extra 1 1 0 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										142.0,
										22.0
									],
									"id": "obj-33"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "mass Id mobile M x y - Makes one mass, fixed when mobile is 0, else mobile (echo: Mass).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										126.0,
										666.0,
										22.0
									],
									"id": "obj-34"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "link extra 1 3 0.1 0.01",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										177.0,
										22.0
									],
									"id": "obj-35"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "link Id No/Id1 No/Id2 K D1 [pow [Lmin [Lmax]]] - Makes a link between two numbered masses (Link), or one for every pair taken from two Ids (iLink).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										154.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-36"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "iLink cross end string 0.01 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										197.0,
										219.0,
										22.0
									],
									"id": "obj-37"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "iLink Id Id1 Id2 K D1 [pow [Lmin [Lmax]]] - Makes one link for every pair of masses of Id1 and Id2 (iLink).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										197.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-38"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "tLink along 0 2 0.1 0 1 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										240.0,
										191.0,
										22.0
									],
									"id": "obj-39"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "tLink Id No/Id1 No/Id2 K D1 xa ya [pow [Lmin [Lmax]]] - Makes a tangential link, measuring and acting along the given direction only (tLink, or iLink for Ids).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										240.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-40"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "nLink across 1 3 0.1 0 1 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										283.0,
										198.0,
										22.0
									],
									"id": "obj-41"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "nLink Id No/Id1 No/Id2 K D1 xa ya [pow [Lmin [Lmax]]] - Makes a normal link, acting across the given normal (nLink).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										283.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-42"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "deleteLink 3",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										326.0,
										100.0,
										22.0
									],
									"id": "obj-43"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "deleteLink nr - Deletes a link by number: Link deleted and its description on the right outlet, then the link goes.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										326.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-44"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "deleteMass 4",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										369.0,
										100.0,
										22.0
									],
									"id": "obj-45"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "deleteMass nr - Deletes a mass by number: Link deleted for every attached link, then Mass deleted and its description.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										369.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-46"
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
										426.0,
										58.0,
										22.0
									],
									"varname": "building-object",
									"id": "obj-47"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										79.0,
										426.0,
										150,
										22.0
									],
									"id": "obj-48"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										466.0,
										135.0,
										22.0
									],
									"id": "obj-49"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										466.0,
										156.0,
										22.0
									],
									"id": "obj-50"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-47",
										0
									],
									"destination": [
										"obj-49",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-47",
										1
									],
									"destination": [
										"obj-50",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-32",
										0
									],
									"destination": [
										"obj-47",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-33",
										0
									],
									"destination": [
										"obj-47",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-35",
										0
									],
									"destination": [
										"obj-47",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-37",
										0
									],
									"destination": [
										"obj-47",
										0
									],
									"midpoints": [
										29.0,
										223.0,
										15.0,
										223.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-39",
										0
									],
									"destination": [
										"obj-47",
										0
									],
									"midpoints": [
										29.0,
										266.0,
										15.0,
										266.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-41",
										0
									],
									"destination": [
										"obj-47",
										0
									],
									"midpoints": [
										29.0,
										309.0,
										15.0,
										309.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-43",
										0
									],
									"destination": [
										"obj-47",
										0
									],
									"midpoints": [
										29.0,
										352.0,
										15.0,
										352.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-45",
										0
									],
									"destination": [
										"obj-47",
										0
									],
									"midpoints": [
										29.0,
										395.0,
										15.0,
										395.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							}
						]
					},
					"patching_rect": [
						135.0,
						10.0,
						86.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "building-tab",
					"id": "obj-187"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p driving",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Driving masses",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-51"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-52"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass end 0 1 4 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "driving-build",
									"id": "obj-53"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceX 2 0.1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										100.0,
										22.0
									],
									"id": "obj-54"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "forceX No/Id value - Sets the X force for the next step only (it overwrites).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										126.0,
										729.0,
										22.0
									],
									"id": "obj-55"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceY 2 0.2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										100.0,
										22.0
									],
									"id": "obj-56"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "forceY No/Id value - The same along Y.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										154.0,
										729.0,
										22.0
									],
									"id": "obj-57"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceN 1 string 0.05",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										182.0,
										156.0,
										22.0
									],
									"id": "obj-58"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "forceN axis No/Id value - The same, with an axis number (1 = X).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										182.0,
										729.0,
										22.0
									],
									"id": "obj-59"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "posX 2 2.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										210.0,
										86.0,
										22.0
									],
									"id": "obj-60"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "posX No/Id value - Places the masses on X, at rest along it (within the limits).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										210.0,
										729.0,
										22.0
									],
									"id": "obj-61"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "posY 2 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										238.0,
										86.0,
										22.0
									],
									"id": "obj-62"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "posY No/Id value - The same on Y.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										238.0,
										729.0,
										22.0
									],
									"id": "obj-63"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "posN 1 2 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										266.0,
										86.0,
										22.0
									],
									"id": "obj-64"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "posN axis No/Id value - The same, with an axis number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										266.0,
										729.0,
										22.0
									],
									"id": "obj-65"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setFixed 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										294.0,
										86.0,
										22.0
									],
									"id": "obj-66"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setFixed No/Id - Pins the masses.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										294.0,
										729.0,
										22.0
									],
									"id": "obj-67"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setMobile 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										322.0,
										93.0,
										22.0
									],
									"id": "obj-68"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setMobile No/Id - Frees them.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										322.0,
										729.0,
										22.0
									],
									"id": "obj-69"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setMassId 2 middle",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										350.0,
										142.0,
										22.0
									],
									"id": "obj-70"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setMassId No/Id NewId - Moves the masses to another Id.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										350.0,
										729.0,
										22.0
									],
									"id": "obj-71"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "grabMass 2 0.8 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										378.0,
										128.0,
										22.0
									],
									"id": "obj-72"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "grabMass X Y click - Drags with a pointer: click 1 takes the mass nearest to (X, Y) and keeps moving it there, any other click lets go.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										378.0,
										729.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-73"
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
										435.0,
										58.0,
										22.0
									],
									"varname": "driving-object",
									"id": "obj-74"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										79.0,
										435.0,
										150,
										22.0
									],
									"id": "obj-75"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										475.0,
										135.0,
										22.0
									],
									"id": "obj-76"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										475.0,
										156.0,
										22.0
									],
									"id": "obj-77"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-74",
										0
									],
									"destination": [
										"obj-76",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-74",
										1
									],
									"destination": [
										"obj-77",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-53",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-54",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-56",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-58",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										208.0,
										15.0,
										208.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-60",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										236.0,
										15.0,
										236.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-62",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										264.0,
										15.0,
										264.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-64",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										292.0,
										15.0,
										292.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-66",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										320.0,
										15.0,
										320.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-68",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										348.0,
										15.0,
										348.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-70",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										376.0,
										15.0,
										376.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-72",
										0
									],
									"destination": [
										"obj-74",
										0
									],
									"midpoints": [
										29.0,
										404.0,
										15.0,
										404.0,
										15.0,
										429.0,
										15.0,
										429.0
									]
								}
							}
						]
					},
					"patching_rect": [
						255.0,
						10.0,
						79.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "driving-tab",
					"id": "obj-188"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p limits",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Limits of the space",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-78"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-79"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass end 0 1 4 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "limits-build",
									"id": "obj-80"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Xmin -10",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										72.0,
										22.0
									],
									"id": "obj-81"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Xmin value - Sets the lower bound of X (default -1e+10), from the next step on; kept through reset.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										126.0,
										765.0,
										22.0
									],
									"id": "obj-82"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Xmax 10",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										65.0,
										22.0
									],
									"id": "obj-83"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Xmax value - Sets the upper bound of X (default 1e+10).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										154.0,
										765.0,
										22.0
									],
									"id": "obj-84"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Ymin -1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										182.0,
										65.0,
										22.0
									],
									"id": "obj-85"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Ymin value - Sets the lower bound of Y.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										182.0,
										765.0,
										22.0
									],
									"id": "obj-86"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Ymax 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										210.0,
										58.0,
										22.0
									],
									"id": "obj-87"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Ymax value - Sets the upper bound of Y.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										210.0,
										765.0,
										22.0
									],
									"id": "obj-88"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Nmin 1 -10",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										238.0,
										86.0,
										22.0
									],
									"id": "obj-89"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Nmin axis value - Sets a lower bound, with an axis number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										238.0,
										765.0,
										22.0
									],
									"id": "obj-90"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Nmax 1 10",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										266.0,
										79.0,
										22.0
									],
									"id": "obj-91"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Nmax axis value - Sets an upper bound, with an axis number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										266.0,
										765.0,
										22.0
									],
									"id": "obj-92"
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
										308.0,
										58.0,
										22.0
									],
									"varname": "limits-object",
									"id": "obj-93"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										79.0,
										308.0,
										150,
										22.0
									],
									"id": "obj-94"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										348.0,
										135.0,
										22.0
									],
									"id": "obj-95"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										348.0,
										156.0,
										22.0
									],
									"id": "obj-96"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-93",
										0
									],
									"destination": [
										"obj-95",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-93",
										1
									],
									"destination": [
										"obj-96",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-80",
										0
									],
									"destination": [
										"obj-93",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										302.0,
										15.0,
										302.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-81",
										0
									],
									"destination": [
										"obj-93",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										302.0,
										15.0,
										302.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-83",
										0
									],
									"destination": [
										"obj-93",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										302.0,
										15.0,
										302.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-85",
										0
									],
									"destination": [
										"obj-93",
										0
									],
									"midpoints": [
										29.0,
										208.0,
										15.0,
										208.0,
										15.0,
										302.0,
										15.0,
										302.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-87",
										0
									],
									"destination": [
										"obj-93",
										0
									],
									"midpoints": [
										29.0,
										236.0,
										15.0,
										236.0,
										15.0,
										302.0,
										15.0,
										302.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-89",
										0
									],
									"destination": [
										"obj-93",
										0
									],
									"midpoints": [
										29.0,
										264.0,
										15.0,
										264.0,
										15.0,
										302.0,
										15.0,
										302.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-91",
										0
									],
									"destination": [
										"obj-93",
										0
									],
									"midpoints": [
										29.0,
										292.0,
										15.0,
										292.0,
										15.0,
										302.0,
										15.0,
										302.0
									]
								}
							}
						]
					},
					"patching_rect": [
						375.0,
						10.0,
						72.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "limits-tab",
					"id": "obj-189"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p tuning",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Tuning links",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-97"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-98"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass end 0 1 4 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "tuning-build",
									"id": "obj-99"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setK spring 0.2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										121.0,
										22.0
									],
									"id": "obj-100"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setK No/Id value - Sets the stiffness K.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										126.0,
										743.0,
										22.0
									],
									"id": "obj-101"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setD spring 0.01",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										128.0,
										22.0
									],
									"id": "obj-102"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setD No/Id value - Sets the length damping D1.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										154.0,
										743.0,
										22.0
									],
									"id": "obj-103"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setD2 spring 0.001",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										182.0,
										142.0,
										22.0
									],
									"id": "obj-104"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setD2 Id value - Sets the speed damping D2 (0 at creation), by Id only.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										182.0,
										743.0,
										22.0
									],
									"id": "obj-105"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										210.0,
										121.0,
										22.0
									],
									"id": "obj-106"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setL No/Id value - Sets the rest length L.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										210.0,
										743.0,
										22.0
									],
									"id": "obj-107"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setLinkId 0 left",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										238.0,
										128.0,
										22.0
									],
									"id": "obj-108"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setLinkId No/Id NewId - Moves the links to another Id.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										238.0,
										743.0,
										22.0
									],
									"id": "obj-109"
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
										280.0,
										58.0,
										22.0
									],
									"varname": "tuning-object",
									"id": "obj-110"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										79.0,
										280.0,
										150,
										22.0
									],
									"id": "obj-111"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										320.0,
										135.0,
										22.0
									],
									"id": "obj-112"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										320.0,
										156.0,
										22.0
									],
									"id": "obj-113"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-110",
										0
									],
									"destination": [
										"obj-112",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-110",
										1
									],
									"destination": [
										"obj-113",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-99",
										0
									],
									"destination": [
										"obj-110",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-100",
										0
									],
									"destination": [
										"obj-110",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-102",
										0
									],
									"destination": [
										"obj-110",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-104",
										0
									],
									"destination": [
										"obj-110",
										0
									],
									"midpoints": [
										29.0,
										208.0,
										15.0,
										208.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-106",
										0
									],
									"destination": [
										"obj-110",
										0
									],
									"midpoints": [
										29.0,
										236.0,
										15.0,
										236.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-108",
										0
									],
									"destination": [
										"obj-110",
										0
									],
									"midpoints": [
										29.0,
										264.0,
										15.0,
										264.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							}
						]
					},
					"patching_rect": [
						495.0,
						10.0,
						72.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "tuning-tab",
					"id": "obj-190"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p asking",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Asking: get and the list outputs",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-114"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-115"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass end 0 1 4 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "asking-build",
									"id": "obj-116"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "get massesPos 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										121.0,
										22.0
									],
									"id": "obj-117"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "get key [No/Id ...] - Answers on the left outlet, one message per item: massesPos massesSpeeds massesForces (nr x y), linksPos (nr and both ends), linksLenghts (nr length); get massesPos 3 answers massesPosNo 3 ..., get massesPos foo massesPosId foo ... The keys massesPosMean massesPosStd (and the same for massesSpeeds, massesForces, linksLenghts) answer once, under their own name.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										126.0,
										764.0,
										67.0
									],
									"linecount": 4,
									"id": "obj-118"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesPosL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										199.0,
										86.0,
										22.0
									],
									"id": "obj-119"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesPosL - Sends all positions in one flat list, by mass number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										199.0,
										764.0,
										22.0
									],
									"id": "obj-120"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesPosXL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										227.0,
										93.0,
										22.0
									],
									"id": "obj-121"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesPosXL - Sends X of every mass.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										227.0,
										764.0,
										22.0
									],
									"id": "obj-122"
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
										255.0,
										93.0,
										22.0
									],
									"id": "obj-123"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesPosYL - Sends Y of every mass.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										255.0,
										764.0,
										22.0
									],
									"id": "obj-124"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesForcesL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										283.0,
										107.0,
										22.0
									],
									"id": "obj-125"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesForcesL - Sends the force applied by the last step, 2 values a mass. The list outputs refuse once a mass has been deleted, until reset; in Max, a list of more than 32767 numbers is refused too (use get, or the lists of one axis).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										283.0,
										764.0,
										52.0
									],
									"linecount": 3,
									"id": "obj-126"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesSpeedsL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										341.0,
										107.0,
										22.0
									],
									"id": "obj-127"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesSpeedsL - Sends the speed of every mass, 2 values a mass.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										341.0,
										764.0,
										22.0
									],
									"id": "obj-128"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "linksPosL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										369.0,
										79.0,
										22.0
									],
									"id": "obj-129"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "linksPosL - Sends both ends of every link, by link number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										369.0,
										764.0,
										22.0
									],
									"id": "obj-130"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "linksLenghtsL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										397.0,
										107.0,
										22.0
									],
									"id": "obj-131"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "linksLenghtsL - Sends the length of every link, by link number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										397.0,
										764.0,
										22.0
									],
									"id": "obj-132"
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
										439.0,
										58.0,
										22.0
									],
									"varname": "asking-object",
									"id": "obj-133"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										79.0,
										439.0,
										150,
										22.0
									],
									"id": "obj-134"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										479.0,
										135.0,
										22.0
									],
									"id": "obj-135"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										479.0,
										156.0,
										22.0
									],
									"id": "obj-136"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-133",
										0
									],
									"destination": [
										"obj-135",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-133",
										1
									],
									"destination": [
										"obj-136",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-116",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-117",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-119",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										225.0,
										15.0,
										225.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-121",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										253.0,
										15.0,
										253.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-123",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										281.0,
										15.0,
										281.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-125",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										309.0,
										15.0,
										309.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-127",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										367.0,
										15.0,
										367.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-129",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										395.0,
										15.0,
										395.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-131",
										0
									],
									"destination": [
										"obj-133",
										0
									],
									"midpoints": [
										29.0,
										423.0,
										15.0,
										423.0,
										15.0,
										433.0,
										15.0,
										433.0
									]
								}
							}
						]
					},
					"patching_rect": [
						615.0,
						10.0,
						72.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "asking-tab",
					"id": "obj-191"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p model",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "The whole model",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-137"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-138"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass end 0 1 4 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "model-build",
									"id": "obj-139"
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
										25.0,
										126.0,
										44.0,
										22.0
									],
									"id": "obj-140"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "bang [any ...] - One simulation step: all links add their forces, then every mass moves. Prints nothing.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										126.0,
										765.0,
										22.0
									],
									"id": "obj-141"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "infosL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										58.0,
										22.0
									],
									"id": "obj-142"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "infosL - Describes every mass (Mass ...), then every link (Link ...), on the right outlet.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										154.0,
										765.0,
										22.0
									],
									"id": "obj-143"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "save",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										182.0,
										44.0,
										22.0
									],
									"id": "obj-144"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "save - Sends the whole model on the right outlet as restoreLimits, restoreMass, restoreLink and restoreNumbers messages, which rebuild it exactly in an empty object.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										182.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-145"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "restoreLimits Xmin Xmax Ymin Ymax - Restores the limits (numbers as sent by save: plain, or x and the two 16-bit halves of the bits).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										225.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-146"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "restoreMass nr Id mobile M posX posY pos2X pos2Y speedX speedY forceX forceY lastForceX lastForceY - Restores one mass under its number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										268.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-147"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "restoreLink nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1X dir1Y dir1Z dir2X dir2Y dir2Z - Restores one link under its number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										311.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-148"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "restoreNumbers nextMassNr nextLinkNr massDeleted - Restores the numbering.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										354.0,
										765.0,
										22.0
									],
									"id": "obj-149"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										382.0,
										51.0,
										22.0
									],
									"id": "obj-150"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "reset - Deletes everything; numbering restarts at 0, the axis limits are kept. Answers Reset on the right outlet.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										382.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-151"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "threads 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										425.0,
										79.0,
										22.0
									],
									"id": "obj-152"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "threads n - Sets how many threads step a big model (from about 16k links and masses): 0 automatic (one less than the cores, the default), 1 only Max's own, at most 64. The steps are the same, bit for bit, whatever n; kept through reset, not saved. Answers nothing.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										425.0,
										765.0,
										52.0
									],
									"linecount": 3,
									"id": "obj-153"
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
										497.0,
										58.0,
										22.0
									],
									"varname": "model-object",
									"id": "obj-154"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										79.0,
										497.0,
										150,
										22.0
									],
									"id": "obj-155"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										537.0,
										135.0,
										22.0
									],
									"id": "obj-156"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										537.0,
										156.0,
										22.0
									],
									"id": "obj-157"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-154",
										0
									],
									"destination": [
										"obj-156",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-154",
										1
									],
									"destination": [
										"obj-157",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-139",
										0
									],
									"destination": [
										"obj-154",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-140",
										0
									],
									"destination": [
										"obj-154",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-142",
										0
									],
									"destination": [
										"obj-154",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-144",
										0
									],
									"destination": [
										"obj-154",
										0
									],
									"midpoints": [
										29.0,
										208.0,
										15.0,
										208.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-150",
										0
									],
									"destination": [
										"obj-154",
										0
									],
									"midpoints": [
										29.0,
										408.0,
										15.0,
										408.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-152",
										0
									],
									"destination": [
										"obj-154",
										0
									],
									"midpoints": [
										29.0,
										451.0,
										15.0,
										451.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							}
						]
					},
					"patching_rect": [
						15.0,
						40.0,
						65.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "model-tab",
					"id": "obj-192"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p wrong",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Wrong messages",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-158"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Each one prints a report in the Max window and changes nothing; click the long box first to build the string in the object of this tab.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-159"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0, mass string 1 1 1 0, mass string 1 1 2 0, mass string 1 1 3 0, mass end 0 1 4 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "wrong-build",
									"id": "obj-160"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "mass a 1 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										86.0,
										22.0
									],
									"varname": "wrong-1",
									"id": "obj-161"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "mass : Id mobile mass X Y",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										126.0,
										440,
										22.0
									],
									"varname": "wrong-1-report",
									"id": "obj-162"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setK 99 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										156.0,
										93.0,
										22.0
									],
									"varname": "wrong-2",
									"id": "obj-163"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk2D - setK : Index not found",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										156.0,
										440,
										22.0
									],
									"varname": "wrong-2-report",
									"id": "obj-164"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "get foo",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										186.0,
										65.0,
										22.0
									],
									"varname": "wrong-3",
									"id": "obj-165"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk2D - get : Syntax error",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										186.0,
										440,
										22.0
									],
									"varname": "wrong-3-report",
									"id": "obj-166"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceX 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										216.0,
										72.0,
										22.0
									],
									"varname": "wrong-4",
									"id": "obj-167"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk2D - forceX Syntax : Id/Nomass value",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										216.0,
										440,
										22.0
									],
									"varname": "wrong-4-report",
									"id": "obj-168"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "deleteMass 1 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										246.0,
										114.0,
										22.0
									],
									"varname": "wrong-5",
									"id": "obj-169"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk2D - deleteMass Syntax : Nomass",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										246.0,
										440,
										22.0
									],
									"varname": "wrong-5-report",
									"id": "obj-170"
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
										290.0,
										58.0,
										22.0
									],
									"varname": "wrong-object",
									"id": "obj-171"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										79.0,
										290.0,
										150,
										22.0
									],
									"id": "obj-172"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										330.0,
										135.0,
										22.0
									],
									"id": "obj-173"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk2D-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										330.0,
										156.0,
										22.0
									],
									"id": "obj-174"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-171",
										0
									],
									"destination": [
										"obj-173",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-171",
										1
									],
									"destination": [
										"obj-174",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-160",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										284.0,
										15.0,
										284.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-161",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										284.0,
										15.0,
										284.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-163",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										182.0,
										15.0,
										182.0,
										15.0,
										284.0,
										15.0,
										284.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-165",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										212.0,
										15.0,
										212.0,
										15.0,
										284.0,
										15.0,
										284.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-167",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										242.0,
										15.0,
										242.0,
										15.0,
										284.0,
										15.0,
										284.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-169",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										272.0,
										15.0,
										272.0,
										15.0,
										284.0,
										15.0,
										284.0
									]
								}
							}
						]
					},
					"patching_rect": [
						135.0,
						40.0,
						65.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "wrong-tab",
					"id": "obj-193"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p details",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "How the model moves",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-175"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "A mass is mobile (moved by forces, with inverse mass 1/M, or 1 when M is 0) or fixed. Each bang integrates positions with the position Verlet rule x <- 2x - x_prev + F/M, then clamps them to the axis limits. One bang is one unit of time: there is no time-step parameter.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										36.0,
										430,
										82.0
									],
									"linecount": 5,
									"id": "obj-176"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The spring force is K * |l - L|^pow, with the sign of l - L, where l is the length and L the rest length. D1 damps the change of length from one step to the next, and D2 damps each end mass's own speed. A link acts only while its length lies in [Lmin, Lmax]. Forces set by forceX and the like act during the next step only, and are then cleared.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										134.0,
										430,
										97.0
									],
									"linecount": 6,
									"id": "obj-177"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Descriptions on the right outlet",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										243.0,
										430,
										22.0
									],
									"id": "obj-178"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Mass nr Id mobile M x y - mobile is 1 or 0, M the value given at creation. Link nr Id mass1 mass2 K D1 [direction] [pow [Lmin [Lmax]]] - the direction (2 values, the weights the link uses per axis) only for tangential and normal links; the tail leaves out trailing defaults. The same layouts follow iLink, tLink and nLink (creation), Mass deleted and Link deleted (deletion).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										269.0,
										430,
										112.0
									],
									"linecount": 7,
									"id": "obj-179"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Answering the object from its own outlets",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										393.0,
										430,
										22.0
									],
									"id": "obj-180"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Every answer leaves the object while the message that caused it is still being handled, so a patch may send the object messages back from its outlets, even ones that create or delete masses and links, or reset. A mass or link is filed before its echo goes out, so a receiver of the echo can already select it.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										419.0,
										430,
										97.0
									],
									"linecount": 6,
									"id": "obj-181"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Max's threads",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-182"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Messages may come from the main thread (a click) and the scheduler thread (a metro, with Overdrive) at once: each is handled whole against a whole step, and the object never waits for another while its answers go out, so objects may feed each other from both threads. Between two answers of one message (get, infosL, save), a message of the other thread may be handled: save a running model from the thread that steps it. Every step computes the same numbers, whichever thread sends the bang.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										36.0,
										430,
										142.0
									],
									"linecount": 9,
									"id": "obj-183"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Big models",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										190.0,
										430,
										22.0
									],
									"id": "obj-184"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "One Max message carries at most 32767 numbers: a list output that would be longer is refused with a report (List too long). The lists of one axis (massesPosXL ...) carry one number per mass; get massesPos answers mass by mass.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										216.0,
										430,
										67.0
									],
									"linecount": 4,
									"id": "obj-185"
								}
							}
						],
						"lines": []
					},
					"patching_rect": [
						255.0,
						40.0,
						79.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "details-tab",
					"id": "obj-194"
				}
			}
		],
		"lines": [],
		"showrootpatcherontab": 0,
		"showontab": 0
	}
}
